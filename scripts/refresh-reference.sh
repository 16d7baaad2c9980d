#!/usr/bin/env bash
# Refreshes the stored reference pictures (tests/reference/) from the demo road: builds the game and
# the scenario tests (the release preset, build/release), plays tools/demo/road.script at 320 x 480
# and writes each screenshot there as a small PNG, removing the pictures the road no longer takes.
# Run it after a meant change to the art or the road, look at the pictures, and commit them with a
# line saying why.
#
#   scripts/refresh-reference.sh                  # build/release
#   MT_BUILD=build/x scripts/refresh-reference.sh # another build folder configured from the source
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${MT_BUILD:-build/release}
if [ "$dir" = build/release ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$dir" -j "$(nproc)" --target mellowtusk scenario_tests
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2}
MT_REFRESH_REFERENCE=1 "$dir/tests/scenario_tests" --gtest_filter='ReferencePictures.EveryShot*' --gtest_brief=1
du -sh tests/reference
