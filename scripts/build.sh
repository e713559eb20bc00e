#!/usr/bin/env bash
# Configures and builds Kelvaro2 into ./build (Release with line tables: backtraces name the file
# and line, and the build with its test programs takes about 600 MB where full debug information
# takes several GB; configure a build of your own with -g for a debugger session).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build --parallel "$(nproc)"
