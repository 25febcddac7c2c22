#!/usr/bin/env bash
# The CPU time the real isp84 takes over the wall time of a run, programming a
# full PIC16C84 (1024 program words, 4 ID locations, the configuration word,
# 64 EE bytes) through the preloaded fake port (tests/preload/) at the
# hardware's pace. About 40 s. Goal: 10 % at most, as the timed waits sleep
# and only the polling of the oscillator within transfers spins.
#
#   bench/realtime_cpu.sh [BUILD_DIR]        BUILD_DIR: a build without sanitizers (default build)
set -euo pipefail

build=${1:-build}
program=$build/tools/isp84
preload=$build/tests/preload/libisp84_preload.so
writer=$build/bench/full_chip_hex  # the object file of bench/full_chip_bench.cpp
for file in "$program" "$preload" "$writer"; do
  if [[ ! -e $file ]]; then
    echo "realtime_cpu: no $file: build the isp84, isp84_preload and full_chip_hex targets in $build" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$writer" >"$work/full.hex"
TIMEFORMAT='%R %U %S'
set +e
{ time LD_PRELOAD=$preload ISP84_PRELOAD_CHIP=$work/chip.hex "$program" "$work/full.hex" \
  >"$work/out" 2>"$work/err"; } 2>"$work/times"
status=$?
set -e
if ((status != 0)) || [[ -s $work/err ]] || ! grep -q "Verify done:        No errors" "$work/out"; then
  echo "realtime_cpu: the run failed (exit code $status)" >&2
  cat "$work/err" >&2
  tr '\r' '\n' <"$work/out" | grep -E "done:|Error" >&2
  exit 1
fi
read -r wall user system <"$work/times"
awk -v wall="$wall" -v user="$user" -v sys="$system" 'BEGIN {
  printf "wall %.1f s, CPU %.2f s (user %.2f s, system %.2f s): %.1f %% of the wall time (goal 10 %% at most)\n",
         wall, user + sys, user, sys, 100 * (user + sys) / wall
}'
