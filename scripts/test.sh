#!/usr/bin/env bash
# Builds everything twice (release, and ASan + UBSan) and runs the whole test suite in both (the
# fault-injection and monkey-soak gates among it), then fuzzes every outside input (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# The GL driver keeps dynamic thread-local state that the leak checker cannot follow.
export ASAN_OPTIONS=${ASAN_OPTIONS:-intercept_tls_get_addr=0}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2}
for kind in release asan; do
  dir=build/$kind
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [ "$kind" = asan ] && flags=(-DCMAKE_BUILD_TYPE=Debug -DMT_SANITIZE=ON -DMT_BENCHMARKS=OFF)
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($kind) =="
  (cd "$dir" && ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     ctest --output-on-failure -j "$jobs" --timeout 600)
done
# The game in headless Chromium against the release build (scripts/web.sh --test): about 45 s to
# build the bundle and up to a minute of browser test on this machine. MT_WEB_TEST=0 leaves it out.
if [ "${MT_WEB_TEST:-1}" != 0 ]; then
  echo "== browser test =="
  MT_JOBS=$jobs bash scripts/web.sh --test --native build/release
fi
# The fuzz targets: a clang build of their own (build/fuzz), every target for MT_FUZZ_SECONDS.
bash scripts/fuzz.sh "${MT_FUZZ_SECONDS:-30}"
