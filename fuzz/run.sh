#!/usr/bin/env bash
# Builds the fuzzers in build/fuzz and runs each for DURATION_SECONDS.
# Exits non-zero when any of them finds a crash, a hang, a leak or a sanitizer
# report; the input it failed on is left in build/fuzz/findings/TARGET/.
# Keep such an input as fuzz/regressions/TARGET/NAME once it is fixed.
set -euo pipefail
duration=${1:?usage: fuzz/run.sh DURATION_SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DISP84_SANITIZE=ON -DISP84_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target object_file_fuzzer sim_run_fuzzer

# Object files longer than the reader's 4096-byte buffer cross a refill; a
# whole run is kept short, as its time grows with every word.
declare -A longest=([object_file]=8192 [sim_run]=1024)

status=0
for target in object_file sim_run; do
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  # New inputs go to the build's corpus; the committed seeds are only read.
  "$build/fuzz/${target}_fuzzer" -max_total_time="$duration" -max_len="${longest[$target]}" \
    -timeout=10 -dict="$root/fuzz/hex.dict" -artifact_prefix="$findings/" \
    -print_final_stats=1 "$corpus" "$root/fuzz/corpus/$target" || status=1
done
exit $status
