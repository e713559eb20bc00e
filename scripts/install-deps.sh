#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Kelvaro2.
# Only missing packages are installed; sudo is used when not running as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-noto-cjk
    qt6-translations-l10n
    breeze-icon-theme libqt6svg6 qt6-svg-dev   # the HTML export draws its pictures as SVG
    poppler-utils   # the print tests read the PDF they write with pdfinfo and pdftotext
    python3-icalendar   # the iCalendar test reads the exported file with an independent parser
    chromium   # the HTML test opens the exported page in a headless browser (about a minute to install)
)
# The reader's fuzz target (fuzz/) needs clang and its runtime: installed on request only,
# with KELVARO_FUZZ=1.
optional=()
if [ "${KELVARO_FUZZ:-0}" = "1" ]; then
    optional=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}" "${optional[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
