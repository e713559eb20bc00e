#!/usr/bin/env bash
# Builds one libFuzzer target with coverage on every library it links (plus ASan and UBSan) into
# ./build-fuzz and runs it for MINUTES minutes with its seed corpus and dictionary, at the lowest
# priority. New inputs go to fuzz-out/TARGET; a crash is written as fuzz-out/TARGET-crash-*.
#
#   scripts/fuzz.sh TARGET MINUTES [extra libFuzzer options]
#   TARGET: reader | settings | calendar | template | csvimport | roundtrip
#
# Clang comes from `KELVARO_FUZZ=1 bash scripts/install-deps.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET MINUTES [libFuzzer options]" >&2
    exit 2
fi
target=$1
minutes=$2
shift 2

case "$target" in
reader) corpus=tests/data/reader/corpus ;;
settings) corpus=tests/data/settings/corpus ;;
calendar) corpus=tests/data/calendar/corpus ;;
template) corpus=tests/data/template/corpus ;;
csvimport) corpus=tests/data/csvimport/corpus ;;
roundtrip) corpus=tests/data/roundtrip/corpus ;;
*)
    echo "unknown target '$target' (reader, settings, calendar, template, csvimport, roundtrip)" >&2
    exit 2
    ;;
esac

KELVARO_FUZZ=1 bash scripts/install-deps.sh

build=build-fuzz
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
          -DCMAKE_CXX_COMPILER=clang++ -DKELVARO_FUZZ=ON -DKELVARO_BENCH_AND_TOOLS=OFF >/dev/null
fi
# Two cores are plenty and leave the machine usable.
nice -n 19 cmake --build "$build" --target "fuzz_$target" --parallel 2

out=fuzz-out/$target
mkdir -p "$out"
dict=()
if [ -f "fuzz/$target.dict" ]; then
    dict=(-dict="fuzz/$target.dict")
elif [ "$target" = roundtrip ]; then
    dict=(-dict="fuzz/reader.dict")
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec nice -n 19 "$build/fuzz/fuzz_$target" -max_total_time=$((minutes * 60)) -print_final_stats=1 \
     -artifact_prefix="fuzz-out/$target-" "${dict[@]}" "$@" "$out" "$corpus"
