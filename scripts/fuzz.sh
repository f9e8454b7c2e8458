#!/usr/bin/env bash
# Builds the libFuzzer targets (the linux-fuzz preset, clang) and runs them
# side by side, each for the same fixed time, on its seeds (tests/fuzz/corpus)
# and the inputs earlier runs found (build/linux-fuzz/fuzz-corpus). Fails when
# any of them reports a finding: a crash, a sanitizer report, a leak, a broken
# property, an input slower than the timeout or one that needs more memory
# than the limits. The input behind a finding is kept in
# build/linux-fuzz/fuzz-findings and replays with: FUZZER FILE.
#
# Usage: scripts/fuzz.sh [SECONDS [FUZZER...]]   (default: 30 s, every fuzzer)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

seconds="${1:-30}"
[ "$#" -gt 0 ] && shift
if [ "$#" -gt 0 ]; then
  names=("$@")
else
  names=()
  for dir in tests/fuzz/corpus/*/; do names+=("$(basename "$dir")"); done
fi

echo "=== linux-fuzz ==="
cmake --preset linux-fuzz -DQD_WERROR=ON >/dev/null
cmake --build --preset linux-fuzz

build="$here/build/linux-fuzz"
bin="$build/tests/fuzz"
findings="$build/fuzz-findings"
logs="$build/fuzz-logs"
mkdir -p "$findings" "$logs"

# Every sanitizer report ends the run as a finding. A smaller quarantine than
# the default keeps five fuzzers side by side within a shared machine's memory.
# No single allocation may pass 512 MB: the largest any reader makes for good
# input is the 256 MB of an image at the PNG loader's 8192 x 8192 bound.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

pids=()
for name in "${names[@]}"; do
  [ -x "$bin/fuzz_$name" ] || { echo "no fuzzer named $name" >&2; exit 1; }
  mkdir -p "$build/fuzz-corpus/$name"
  # The first corpus folder takes what the run finds; the seeds are only read.
  "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" \
    "$build/fuzz-corpus/$name" "tests/fuzz/corpus/$name" >"$logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name="${names[$i]}"
  log="$logs/$name.log"
  if wait "${pids[$i]}"; then result=ok; else result=FINDING; failed=1; fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  corpus="$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -n 1 | cut -d' ' -f2)"
  echo "fuzz_$name: $result, ${runs:-?} runs in ${seconds} s, corpus ${corpus:-?}"
  if [ "$result" != ok ]; then
    tail -n 60 "$log"
    echo "log: $log"
  fi
done
[ "$failed" -eq 0 ] || { echo "fuzzing found faults (inputs in $findings)" >&2; exit 1; }
echo "fuzzing: no findings"
