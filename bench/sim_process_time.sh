#!/usr/bin/env bash
# The whole isp84-sim process programming a full chip from blank (every
# program word, the ID locations, the configuration word and every EE byte):
# start, simulated run and exit, in wall time. With hyperfine when it is
# installed, else the best of RUNS runs of bash's time. Goal for a
# PIC16F877A (8K words, 256 EE bytes): 50 ms at most.
#
#   bench/sim_process_time.sh [BUILD_DIR] [PART] [RUNS]   (default build 16f877a 20)
set -euo pipefail

build=${1:-build}
part=${2:-16f877a}
runs=${3:-20}
simulator=$build/tools/isp84-sim
writer=$build/bench/full_chip_hex
for file in "$simulator" "$writer"; do
  if [[ ! -x $file ]]; then
    echo "sim_process_time: no $file: build the isp84-sim and full_chip_hex targets in $build" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$writer" "$part" >"$work/full.hex"

# The run must program and verify the whole file, or its time means nothing.
"$simulator" --socket "$part" -- -p "$part" "$work/full.hex" >"$work/out"
if ! tr '\r' '\n' <"$work/out" | grep -q "Verify done:        No errors"; then
  echo "sim_process_time: the run failed" >&2
  tr '\r' '\n' <"$work/out" >&2
  exit 1
fi

command="$simulator --socket $part -- -p $part $work/full.hex"
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 3 --runs "$runs" --style basic --output null "$command"
  exit 0
fi
# On a shared machine the wall time includes waits for a core; the CPU time
# (user and system) of the same run is shown beside it.
TIMEFORMAT='%R %U %S'
best=
for ((i = 0; i < runs; ++i)); do
  times=$({ time $command >/dev/null; } 2>&1)
  if [[ -z $best ]] || awk -v a="${times%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
    best=$times
  fi
done
read -r wall user system <<<"$best"
awk -v wall="$wall" -v cpu="$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" \
    -v part="$part" -v runs="$runs" 'BEGIN {
  printf "isp84-sim, full %s from blank: best of %d runs %.0f ms wall, %.0f ms CPU (goal for a 16f877a: 50 ms at most)\n",
         part, runs, wall * 1000, cpu * 1000 }'
