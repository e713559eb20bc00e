#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a clean prefix and checks what a user's system would
# get: the dependencies resolve, the installed program reads the installed sample exactly as the
# build does, and the desktop entry and AppStream data pass their validators.
set -euo pipefail
cd "$(dirname "$0")/.."

# The validators are needed for this check only.
missing=()
for p in desktop-file-utils appstream; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

package=$(bash scripts/package.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/root"
dpkg-deb -x "$package" "$prefix"
# The programs below write their settings and data under a home of their own.
export HOME="$work/home"
mkdir -p "$HOME"

passed=0
failed=0
check() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $name"
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
    fi
}

dependencies_resolve() {
    apt-get install --simulate -qq "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; return 1; }
}
installed_dump_matches() {
    "$prefix/usr/bin/kelvaro2" --dump "$prefix/usr/share/kelvaro2/sample.xml" >"$work/installed.txt" &&
        ./build/kelvaro2 --dump data/sample.xml >"$work/built.txt" &&
        [ -s "$work/installed.txt" ] && cmp "$work/installed.txt" "$work/built.txt"
}
installed_files_present() {
    local f ok=0
    for f in usr/share/icons/hicolor/scalable/apps/kelvaro2.svg usr/share/icons/hicolor/48x48/apps/kelvaro2.png \
        usr/share/mime/packages/org.kelvaro2.Kelvaro2.xml usr/share/kelvaro2/help/index.html; do
        [ -f "$prefix/$f" ] || { echo "missing: /$f"; ok=1; }
    done
    # Every picture the guide shows comes with it.
    for f in $(grep -o 'src="[^"]*"' data/help/index.html | sed 's/^src="//; s/"$//'); do
        [ -f "$prefix/usr/share/kelvaro2/help/$f" ] || { echo "missing: /usr/share/kelvaro2/help/$f"; ok=1; }
    done
    return $ok
}

echo "Package: $(basename "$package")"
dpkg-deb -f "$package" Depends
check "the package's dependencies resolve" dependencies_resolve
check "the installed kelvaro2 --dump reads the installed sample as the build does" installed_dump_matches
check "icons, the schedule file type and the user guide are installed" installed_files_present
check "desktop-file-validate" desktop-file-validate "$prefix"/usr/share/applications/*.desktop
check "appstreamcli validate" appstreamcli validate --no-net "$prefix"/usr/share/metainfo/*.metainfo.xml

echo "package-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
