#!/usr/bin/env bash
# Builds Kelvaro2 and starts it on the bundled sample schedule.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/kelvaro2 "$PWD/data/sample.xml" "$@"
