#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config ninja-build clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev zlib1g-dev libplist-dev libjansson-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libcairo2-dev libfreetype-dev libfontconfig-dev
  default-jdk-headless
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  flite1-dev libespeak-ng-dev espeak-ng-data libpocketsphinx-dev pocketsphinx-en-us
  xvfb xauth x11-apps xdotool imagemagick
  fonts-roboto-unhinted fonts-noto-cjk fonts-dejavu-core
  strace fonts-comic-neue
  emscripten chromium chromium-driver
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
