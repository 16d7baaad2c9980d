#!/usr/bin/env bash
# Builds the game and plays it: in a window when there is a display, otherwise a headless demo
# of the road that writes screenshots into build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target mellowtusk
game="$PWD/build/release/mellowtusk"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
# Without a display the game says so and plays its demo of the road headless, writing the
# screenshots into the current folder.
mkdir -p build/demo
cd build/demo
exec "$game" "$@"
