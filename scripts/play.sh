#!/usr/bin/env bash
# Builds the game and plays it: in a window when there is a display, otherwise a headless demo
# of the road that writes screenshots into build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target mellowtusk
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/mellowtusk "$@"
fi
echo "play: no display found; running the headless demo (screenshots in build/demo/)"
mkdir -p build/demo
exec build/release/mellowtusk --headless --script tools/demo/road.script --log build/demo/events.log \
  --data build/demo/data "$@"
