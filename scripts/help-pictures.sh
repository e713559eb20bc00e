#!/usr/bin/env bash
# Makes the pictures of the user guide (data/help/images/) and of the README (docs/sample.png)
# from the program itself, so that they show what the program draws today. Run after a build:
#   bash scripts/help-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
program=./build/kelvaro2
[ -x "$program" ] || { echo "build the program first: bash scripts/build.sh" >&2; exit 1; }
images=data/help/images
mkdir -p "$images" docs

# The sample as the window shows it: the whole view, the first week up close, the progress line.
"$program" --export-png data/sample.xml docs/sample.png --size 1280x720
"$program" --export-png data/sample.xml "$images/main.png" --size 960x600
"$program" --export-png data/sample.xml "$images/week.png" --size 960x420 --scale 7
"$program" --export-png data/sample.xml "$images/progress.png" --size 960x600 --ini data/progress-line.ini
echo "pictures written: docs/sample.png $images/main.png $images/week.png $images/progress.png"
