#!/usr/bin/env bash
# Builds Kelvaro2 and its Debian package into ./build/package; prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >&2
rm -rf build/package
cpack --config build/CPackConfig.cmake -G DEB -B build/package >&2
ls "$PWD"/build/package/kelvaro2_*.deb
