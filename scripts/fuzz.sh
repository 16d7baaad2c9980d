#!/usr/bin/env bash
# Builds the whole tree with clang, instrumented for libFuzzer with ASan and UBSan, and the fuzz
# targets (the fuzz preset, in build/fuzz; the gcc builds are untouched: this is also the test
# command's check that clang compiles everything, warnings as errors), then runs each target for
# SECONDS (default 30), several side by side. Fails when a target
# finds a crash, a leak, a hang or a sanitizer report; the input that did it is kept in
# build/fuzz/artifacts/ and the line to replay it is printed.
#
#   scripts/fuzz.sh          # 30 s a target, as the test command runs them
#   scripts/fuzz.sh 600      # a longer hunt; what it finds stays in build/fuzz/corpus/ for next time
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
dir=build/fuzz
# A build/fuzz made before the preset built the fuzz folder alone: it is configured afresh (what the
# fuzzer found, in corpus/ and artifacts/, stays).
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$dir/CMakeCache.txt"; then
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
cmake --preset fuzz -DMT_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
# One core a target; a two-core machine runs them two at a time.
jobs=${MT_FUZZ_JOBS:-$(nproc)}
echo "== fuzz ($seconds s a target, $jobs at once) =="
status=0
ctest --preset fuzz -j "$jobs" || status=$?
cat "$dir"/logs/*.summary 2>/dev/null || true
exit "$status"
