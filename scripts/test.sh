#!/usr/bin/env bash
# Builds Kelvaro2 and runs the whole test suite headless (offscreen Qt platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600 "$@"
