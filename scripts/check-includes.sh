#!/usr/bin/env bash
# Checks the include direction of the sources: an area may include its own headers and those of the
# areas below it, never those above it, and the parts of the core library (everything outside a
# "ui/" folder of model, file, settings, import, print and platform) include no window code.
#   platform < settings < model < file < view < edit, print, import < app
# Usage: check-includes.sh [SOURCE_DIR]   (default: the project's src/). Exits 1 on a violation.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src"

declare -A rank=([platform]=0 [settings]=1 [model]=2 [file]=3 [view]=4 [edit]=5 [print]=5 [import]=5 [app]=6)
core_areas=" platform settings model file import print "

failures=0
while IFS= read -r -d '' source; do
    area="${source%%/*}"
    [[ -n "${rank[$area]+set}" ]] || continue
    in_core=0
    if [[ "$core_areas" == *" $area "* && "$source" != */ui/* ]]; then
        in_core=1
    fi
    while IFS= read -r line; do
        number="${line%%:*}"
        target="${line#*\"}"
        target="${target%%\"*}"
        [[ "$target" == */* ]] || continue
        target_area="${target%%/*}"
        [[ -n "${rank[$target_area]+set}" ]] || continue
        if (( rank[$target_area] > rank[$area] )); then
            echo "$source:$number: $area includes $target ($target_area lies above $area)"
            failures=$((failures + 1))
        elif (( in_core )) && [[ "$target" == */ui/* ]]; then
            echo "$source:$number: core code includes window code $target"
            failures=$((failures + 1))
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$source" || true)
done < <(find . \( -name '*.h' -o -name '*.cpp' \) -print0 | sed -z 's#^\./##')

if (( failures > 0 )); then
    echo "$failures include(s) against the layer order"
    exit 1
fi
echo "include order ok"
