#!/usr/bin/env bash
# Installs everything the project needs on Debian 12 and builds it:
# the Debian packages, libpng for the Windows cross build (compiled from
# Debian's libpng1.6 source package against mingw-w64's zlib), then the
# Linux (debug and release) and Windows builds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
  fonts-league-spartan fonts-roboto-unhinted
  g++-mingw-w64-x86-64 libz-mingw-w64-dev
  wine64 xvfb xauth
  gobjc++ libgnustep-gui-dev gnustep-back0.29-cairo
  dpkg-dev valgrind clang-tidy
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo_if_needed apt-get update
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

"$here/scripts/build-mingw-libpng.sh"

cmake --preset linux -DQD_WERROR=ON
cmake --build --preset linux
# The Linux plug-in for use is the optimised release build.
cmake --preset linux-release -DQD_WERROR=ON
cmake --build --preset linux-release
cmake --preset windows -DQD_WERROR=ON
cmake --build --preset windows
echo "setup: done"
