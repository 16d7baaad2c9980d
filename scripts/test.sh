#!/usr/bin/env bash
# Checks the formatting, builds everything twice with warnings as errors (the release and asan
# presets of CMakePresets.json: release, and ASan + UBSan) and runs the whole test suite in both
# (the fault-injection and monkey-soak gates among it), runs the browser test, then builds the
# whole tree with clang and fuzzes every outside input (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Formatting by the repository's .clang-format first: a few seconds, and it fails before the builds.
echo "== format =="
bash scripts/check-format.sh
jobs=$(nproc)
# The GL driver keeps dynamic thread-local state that the leak checker cannot follow.
export ASAN_OPTIONS=${ASAN_OPTIONS:-intercept_tls_get_addr=0}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2}
for preset in release asan; do  # build/release, build/asan
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== tests ($preset) =="
  ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs"
done
# The game in headless Chromium against the release build (scripts/web.sh --test): about 45 s to
# build the bundle and up to a minute of browser test on this machine. MT_WEB_TEST=0 leaves it out.
if [ "${MT_WEB_TEST:-1}" != 0 ]; then
  echo "== browser test =="
  MT_JOBS=$jobs bash scripts/web.sh --test --native build/release
fi
# The whole tree with clang, instrumented for the fuzzer (the fuzz preset, build/fuzz), then every
# fuzz target for MT_FUZZ_SECONDS.
bash scripts/fuzz.sh "${MT_FUZZ_SECONDS:-30}"
