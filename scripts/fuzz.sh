#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer, ASan and UBSan, in build/fuzz; the main builds are
# untouched) and runs each for SECONDS (default 30), several side by side. Fails when a target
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
cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DMT_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$dir" -j "$(nproc)"
# One core a target; a two-core machine runs them two at a time.
jobs=${MT_FUZZ_JOBS:-$(nproc)}
echo "== fuzz ($seconds s a target, $jobs at once) =="
status=0
ctest --test-dir "$dir" -L fuzz -j "$jobs" --output-on-failure || status=$?
cat "$dir"/logs/*.summary 2>/dev/null || true
exit "$status"
