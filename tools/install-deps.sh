#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; quick when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git locales
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libfreetype-dev libpng-dev
  nlohmann-json3-dev
  fonts-dejavu-core fonts-noto-color-emoji
  mono-mcs mono-runtime
  xvfb xauth xdotool openbox
  desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
