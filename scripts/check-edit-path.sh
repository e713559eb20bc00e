#!/usr/bin/env bash
# Checks that every change to the schedule takes the one edit path: only the edit path
# (edit/documentedits.cpp) starts, keeps, undoes or drops steps of the edit history, and only the
# document controller, which follows that path, sets the modified flag (the window forwards it for
# tests).
# Usage: check-edit-path.sh [SOURCE_DIR]   (default: the project's src/). Exits 1 on a violation.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src"

failures=0
report() {
    while IFS= read -r line; do
        [[ -n "$line" ]] || continue
        echo "$line: $1"
        failures=$((failures + 1))
    done
}
report "the edit history is changed outside the edit path" < <(
    grep -rnE 'history\.(begin|commit|cancel|undo|redo|clear)\(' --include='*.cpp' --include='*.h' . |
        grep -vE '^\./(model/|edit/documentedits\.cpp:)' || true)
report "the modified flag is set outside the document controller" < <(
    grep -rnE 'setModified\(' --include='*.cpp' --include='*.h' . |
        grep -vE '^\./app/(documentcontroller\.(cpp|h)|mainwindow\.h):' || true)

if (( failures > 0 )); then
    echo "$failures change(s) outside the edit path"
    exit 1
fi
echo "every change takes the edit path"
