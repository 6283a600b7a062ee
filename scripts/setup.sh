#!/usr/bin/env bash
# Installs the Debian 12 packages Corvella needs (as root, or through sudo).
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  juce-modules-source
  libopencv-dev libtiff-dev liblcms2-dev libimagequant-dev libpotrace-dev cimg-dev
  libtbb-dev libsqlite3-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev liblzma-dev libtiff-tools
  libfreetype-dev libfontconfig-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libgl-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libcurl4-openssl-dev libasound2-dev libcpp-httplib-dev libssl-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth imagemagick fonts-dejavu-core strace
  mate-backgrounds
  # The reference sheets' peers and their photograph of a person (effects/tests/tools).
  gmic gegl python3-skimage
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
