#!/usr/bin/env bash
# Builds the game for a web browser and serves it on 127.0.0.1 for a person to open:
#
#   bash scripts/web.sh                 # build, then serve build/web/wasm/bundle on http://127.0.0.1:8080/
#   bash scripts/web.sh --port 9000     # another port
#   bash scripts/web.sh --build-only    # build the bundle only
#   bash scripts/web.sh --test          # build, then the browser test (tests/web) in headless Chromium
#   ... --native DIR                    # take the asset pack and the native game from a desktop build
#                                       # (default: build/web/host, built here)
#
# The bundle is a folder of static files (index.html, manifest, icons, service worker, mellowtusk.js
# and .wasm, the pack's parts); any web server can serve it. A phone installs it from an HTTPS
# address (or localhost): the browser's "Add to Home screen" or "Install". Everything comes from
# Debian packages and their source packages (the engine's libraries are compiled for WebAssembly
# from those sources) and, for the test, the npm registry.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
port=8080
mode=serve
native=""
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --build-only) mode=build; shift ;;
    --test) mode=test; shift ;;
    --native) native=$2; shift 2 ;;
    *) echo "web.sh: unknown option '$1' (--port N, --build-only, --test, --native DIR)" >&2; exit 2 ;;
  esac
done
jobs=${MT_JOBS:-6}
out=$root/build/web
mkdir -p "$out"
bash scripts/install-deps.sh
# Debian's emscripten runs its optimiser with Debian's acorn, found through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the libraries' sources: Debian source packages ---------------------------------------------
src=$out/deps-src
if [ ! -f "$src/.done" ]; then
  if ! apt-get source --print-uris -qq zlib >/dev/null 2>&1; then
    # The source archive is the binary one's twin; apt needs to be told about it once.
    echo "web.sh: adding Debian's source archive to apt (deb-src)"
    SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    $SUDO apt-get update -qq
  fi
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get source -qq zlib libpng1.6 jansson libplist freetype >/dev/null)
  touch "$src/.done"
fi

# --- the asset pack and the native game: a desktop build ----------------------------------------
if [ -z "$native" ]; then
  native=$out/host
  cmake --preset web-host -B "$native" >/dev/null
  cmake --build "$native" -j "$jobs" --target mellowtusk
fi
native=$(cd "$native" && pwd)
[ -d "$native/assets" ] && [ -x "$native/mellowtusk" ] || { echo "web.sh: $native has no assets/ and mellowtusk" >&2; exit 2; }

# --- the fonts the bundle carries, and the app's icons drawn from the pack ------------------------
rm -rf "$out/fonts" && python3 web/fonts.py "$out/fonts"
assetgen=$native/tools/assetgen
[ -x "$assetgen" ] || cmake --build "$native" -j "$jobs" --target assetgen
rm -rf "$out/icons" && "$assetgen" --icons "$native/assets" "$out/icons"

# --- the bundle --------------------------------------------------------------------------------
# Compiled for size (-Oz: a quarter less program to fetch than -O3 before the first frame, and
# the game's frame work in the browser stays well under a millisecond).
emcmake cmake --preset web -B "$out/wasm" -DMT_WEB_DEPS_SRC="$src" \
  -DMT_WEB_ASSETS="$native/assets" -DMT_WEB_FONTS="$out/fonts" -DMT_WEB_ICONS="$out/icons" \
  "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG" >/dev/null
cmake --build "$out/wasm" -j "$jobs"
bundle=$out/wasm/bundle
echo "web.sh: bundle in $bundle ($(du -sh "$bundle" | cut -f1))"

case $mode in
  build) ;;
  serve)
    echo "web.sh: open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$bundle"
    ;;
  test)
    # The driver of the browser, from the npm registry, kept in the build folder.
    if [ ! -d "$out/node/node_modules/playwright-core" ]; then
      mkdir -p "$out/node" && cp tests/web/package.json "$out/node/"
      (cd "$out/node" && npm install --no-audit --no-fund --silent)
    fi
    NODE_PATH=$out/node/node_modules node tests/web/browser_test.mjs --bundle "$bundle" \
      --game "$native/mellowtusk" --work "$out/test" --source "$root"
    ;;
esac
