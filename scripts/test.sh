#!/usr/bin/env bash
# Builds and runs every test: the Linux build, the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, the threaded editor test
# under ThreadSanitizer, the fuzzers for 30 s each, the Windows x64 cross
# build under wine64 (inside a virtual X display, for the editor window), and
# the macOS bundle built against GNUstep, in a virtual X display too.
# Fails on the first failing build or test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

run_preset() {
  local preset="$1"; shift
  echo "=== $preset ==="
  cmake --preset "$preset" -DQD_WERROR=ON >/dev/null
  cmake --build --preset "$preset"
  "$@" ctest --preset "$preset" --no-tests=error
}

run_preset linux
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
run_preset linux-asan
# ThreadSanitizer on the threaded editor test only: its preset builds just
# that test's target, which keeps the run short.
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
run_preset linux-tsan

# The fuzzers, side by side, briefly (scripts/fuzz.sh SECONDS runs them longer).
"$here/scripts/fuzz.sh" 30

"$here/scripts/build-mingw-libpng.sh"
# Make the wine prefix once, before tests run in parallel.
export WINEPREFIX="$here/.wine"
"$here/scripts/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 || true
/usr/lib/wine/wineserver -w 2>/dev/null || true
run_preset windows xvfb-run -a
run_preset mac-gnustep xvfb-run -a

# The benchmarks are built in the release build and run once, briefly, so
# they stay working; their numbers are for reading, not for passing.
echo "=== linux-release (benchmarks) ==="
cmake --preset linux-release -DQD_WERROR=ON >/dev/null
cmake --build --preset linux-release
ctest --preset linux-release --no-tests=ignore -L bench
echo "all tests passed"
