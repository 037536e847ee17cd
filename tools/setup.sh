#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the program, the tests and the
# benchmarks need. Runs apt-get only when something is missing; uses sudo unless root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  libsdl2-dev libx11-dev libxext-dev libwayland-dev libfreetype-dev libfontconfig-dev libpng-dev libpixman-1-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation xfonts-base
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3
  desktop-file-utils groff-base dpkg-dev
  weston libdecor-0-0 libdecor-0-plugin-1-cairo
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
