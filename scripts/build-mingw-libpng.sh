#!/usr/bin/env bash
# libpng for the Windows cross build: Debian's libpng1.6 source package,
# compiled with mingw-w64 against libz-mingw-w64-dev, installed as a static
# library into .deps/mingw (which the toolchain file searches).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="$here/.deps/mingw"
[ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/include/png.h" ] && exit 0

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs a deb-src entry.
src_list=/etc/apt/sources.list.d/qd-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sudo_if_needed tee "$src_list" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  sudo_if_needed apt-get update
fi

work="$here/.deps/src"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
apt-get source --download-only libpng1.6
dpkg-source -x --skip-patches libpng1.6_*.dsc libpng
cd libpng
mkdir -p build && cd build
../configure --host=x86_64-w64-mingw32 --prefix="$prefix" \
  --enable-static --disable-shared --disable-tests --disable-tools \
  CPPFLAGS="-I/usr/x86_64-w64-mingw32/include" LDFLAGS="-L/usr/x86_64-w64-mingw32/lib" >/dev/null
make -j"$(nproc)" >/dev/null
make install >/dev/null
echo "libpng for mingw installed in $prefix"
