#!/usr/bin/env bash
# Real-time factors of the built instrument libraries as a host renders them:
# 10 s at 44.1 kHz in 512-frame blocks, 1, 16 and 24 held notes of the
# default sound, and 16 notes with unison detune and all five LFOs running.
# Runs the Linux release library (with the DSF sums on SSE2 and on AVX2) and
# the Windows DLL under wine64 one after the other, so the figures of one run
# are comparable. The numbers are for reading; nothing here passes or fails.
#
#   bench/render/render-figures.sh [linux-build-dir] [windows-build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
linux="${1:-$here/build/linux-release}"
windows="${2:-$here/build/windows}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

frames=441000
held() {  # $1 notes struck at frame 0
  local list="" i
  for ((i = 0; i < $1; i++)); do list+="${list:+,}on@0:$((40 + 2 * i)):100"; done
  echo "$list"
}
# Unison 20 (10 cents), the five LFO amounts 30..70 %.
modulated=(--param 29=0.8 --param 5=0.3 --param 13=0.4 --param 17=0.5 --param 20=0.2 --param 23=0.7)

# One render; prints its real-time factor. Arguments: label, note list, then
# the command that runs the host (with the plug-in) up to its actions.
factor() {
  local label="$1" notes="$2"; shift 2
  local line
  line="$("$@" render --notes "$notes" --frames $frames --out "$out/r.wav" | grep '^render.realtime_factor=')"
  printf '%-56s %s\n' "$label" "${line#render.realtime_factor=}"
}

run_set() {  # label, then the command that runs the host with the plug-in
  local label="$1"; shift
  local v
  for v in 1 16 24; do factor "$label, $v notes" "$(held $v)" "$@"; done
  factor "$label, 16 notes detune+LFOs" "$(held 16)" "$@" "${modulated[@]}"
}

echo "realtime factor (seconds of audio per second in the plug-in)"
so="$linux/Examples/QuillotoneDemo/libQuillotoneDemo.so"
if [ -f "$so" ]; then
  run_set "linux, sse2 sums" env QD_DSF_SUM_KERNEL=sse2 "$linux/tools/testhost/vsthost" "$so"
  run_set "linux, kernel chosen at start-up" "$linux/tools/testhost/vsthost" "$so"
fi
dll="$windows/Examples/QuillotoneDemo/QuillotoneDemo.dll"
if [ -f "$dll" ]; then
  export WINEPREFIX="${WINEPREFIX:-$here/.wine}" WINEDEBUG=-all
  run_set "windows dll under wine64" "$here/scripts/wine-run.sh" "$windows/tools/testhost/vsthost.exe" "$dll"
fi
