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
for file in "$program" "$preload"; do
  if [[ ! -e $file ]]; then
    echo "realtime_cpu: no $file: build the isp84 and isp84_preload targets in $build" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One data record: byte address, then the data bytes in hexadecimal.
record() {
  local address=$1 data=$2 count=$((${#2} / 2)) sum i
  sum=$((count + (address >> 8) + (address & 0xFF)))
  for ((i = 0; i < ${#data}; i += 2)); do sum=$((sum + 16#${data:i:2})); done
  printf ':%02X%04X00%s%02X\r\n' "$count" "$address" "$data" $(((256 - sum % 256) % 256))
}

# Appends words to data as the file holds them: low byte first.
add_words() {
  local value hex
  for value; do
    printf -v hex '%02X%02X' $((value & 0xFF)) $(((value >> 8) & 0xFF))
    data+=$hex
  done
}

# Every cell, with the values of bench/full_chip_bench.cpp, eight words a record.
full_chip() {
  local address i data
  for ((address = 0; address < 0x400; address += 8)); do
    data=""
    for ((i = 0; i < 8; i++)); do add_words $(((address + i) * 7 & 0x3FFF)); done
    record $((address * 2)) "$data"
  done
  data=""
  add_words 1 2 0xA 0xF
  record 0x4000 "$data"
  data=""
  add_words 0x3FF9
  record 0x400E "$data"
  for ((address = 0x2100; address < 0x2140; address += 8)); do
    data=""
    for ((i = 0; i < 8; i++)); do add_words $(((address + i) & 0xFF)); done
    record $((address * 2)) "$data"
  done
  printf ':00000001FF\r\n'
}

full_chip >"$work/full.hex"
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
