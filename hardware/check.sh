#!/usr/bin/env bash
# Proves the reference circuit in simulation: draws the schematics, makes the
# parts lists and the SPICE netlist from them, runs ngspice on the netlist and
# holds every measured figure against its requirement. Fails on any miss.
# Usage: hardware/check.sh [output directory] (default: build/hardware)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mkdir -p "${1:-$here/../build/hardware}" && cd "${1:-$here/../build/hardware}" && pwd)
export GUILE_AUTO_COMPILE=0
cd "$here"
rm -f "$out"/*.txt "$out"/*.log

boards=(programmer socket18 socket40)
for board in "${boards[@]}"; do
  lepton-cli export -c -d 100 -o "$out/$board.png" "$board.sch" 2>"$out/$board.export.log" &
  lepton-netlist -g bom2 -O attrib_file=attribs -o "$out/$board.bom" "$board.sch" >"$out/$board.bom.log" 2>&1
done
lepton-netlist -g spice-sdb -O no_end_card -o "$out/programmer.net" programmer.sch >"$out/netlist.log" 2>&1
wait
for board in "${boards[@]}"; do
  test -s "$out/$board.png" || { echo "no picture of $board.sch" >&2; exit 1; }
  diff -u "$board.bom" "$out/$board.bom" || { echo "$board.bom is not the parts list of $board.sch" >&2; exit 1; }
done

# Each deck runs on a netlist (default the board's), with the port's high level
# set to 3.3 V or 5 V; a row of a table names its run and figures, and gives
# the deck's other parameters.
simulate() {  # deck, port high, [row, netlist, parameters]
  local row=${3:-} net=${4:-$out/programmer.net}
  local run="$out/$1-$2${row:+-$row}"
  mkdir -p "$run"
  cp bench/port.inc "$run/"
  { cat "$net"; echo ".param vh=$2 ${5:-}"; cat "bench/$1.cir"; } >"$run/$1.cir"
  # ngspice's exit status reports its notes too: a figure it did not write is a miss below.
  (cd "$run" && rm -f results.txt sweep.txt && ngspice -b "$1.cir" >"$1.log" 2>&1) || true
  if grep -qi "^error" "$run/$1.log"; then grep -i "^error" "$run/$1.log" >&2; fi
  if [[ -f "$run/results.txt" ]]; then sed "s/^/$2 ${row:+${row}_}/" "$run/results.txt"; fi
  if [[ -f "$run/sweep.txt" ]]; then sed "s/^/$2 sweep /" "$run/sweep.txt"; fi
}
simulate vpp 3.3 >"$out/vpp.txt" &
simulate sweep 3.3 >"$out/sweep33.txt" &
wait
simulate sweep 5 >"$out/sweep5.txt" &
simulate lines 3.3 >"$out/lines33.txt" &
wait
simulate lines 5 >"$out/lines5.txt" &
simulate vdd 3.3 >"$out/vdd.txt" &
wait

# VDD through the off time of a Vpp-first entry, at each target load (row,
# capacitance, resistance), on the board and on a variant whose U3 takes D3
# and D4 straight from the diodes, as the board did before R24: the variant
# must fail. The oscillator has no part in it and would only slow the run.
sed '/^XU4 /d' "$out/programmer.net" >"$out/vddoff.net"
sed 's/^\(R24 [^ ]* [^ ]*\) .*/\1 1m/' "$out/vddoff.net" >"$out/backfeed.net"
grep -q '^R24 .* 1m$' "$out/backfeed.net" || { echo "no R24 in the netlist to short" >&2; exit 1; }
offrows=("chip 10u 1Meg vddoff" "chip_small_c 100n 1Meg vddoff" "load_100mA 10u 50 vddoff" "backfeed 10u 1Meg backfeed")
for port in 3.3 5; do
  for entry in "${offrows[@]}"; do
    read -r row c r net <<<"$entry"
    simulate vddoff "$port" "$row" "$out/$net.net" "cl=$c rl=$r" >"$out/vddoff-$port-$row.txt" &
  done
  wait
done

# Figure, its requirement, and the table in docs/hardware.md.
cat "$out"/vpp.txt "$out"/sweep*.txt "$out"/lines*.txt "$out"/vdd.txt "$out"/vddoff-*.txt | awk -v table="$out/results.md" '
  function need(port, key, lo, hi, scale, unit, what, req,    v, shown, ok) {
    if (!((port, key) in fig)) { print "FAIL " what ": not measured"; bad++; return }
    v = fig[port, key] * scale
    ok = v >= lo && v <= hi
    shown = sprintf("%.3g %s", v, unit)
    printf "%s %s (%s V port): %s (%s)\n", ok ? "ok  " : "FAIL", what, port, shown, req
    printf "| %s | %s V | %s | %s | %s |\n", what, port, shown, req, ok ? "pass" : "FAIL" > table
    if (!ok) bad++
  }
  function sweep(port,    n, v, i, r, d3, d4, d5, cls, ok, lo, hi, count, fails, missing) {
    for (n = 0; n < 256; n++) {
      if (!((port, n) in mclr)) { missing++; fails++; continue }
      v = mclr[port, n]; i = vppi[port, n]; i = i < 0 ? -i : i; r = runy[port, n]
      d3 = int(n / 8) % 2; d4 = int(n / 16) % 2; d5 = int(n / 32) % 2
      # Vpp switch on: about 1 mA; run driver on: it feeds MCLR through D4.
      if (d4)           { cls = "reset";    ok = v <= 0.5 && i < 1e-6 && r < 1e-6 }
      else if (d3)      { cls = "Vpp on";   ok = v >= 12.5 && v <= 13.0 && i > 1e-4 && r < 1e-6 }
      else if (d5)      { cls = "run";      ok = v >= 4.0 && v <= 5.25 && i < 1e-6 && r > 5e-6 }
      else              { cls = "released"; ok = v >= 3.5 && v <= 5.25 && i < 1e-6 && r < 1e-6 }
      if (!((port, cls) in count)) { lo[cls] = hi[cls] = v; count[port, cls] = 0 }
      if (v < lo[cls]) lo[cls] = v
      if (v > hi[cls]) hi[cls] = v
      count[port, cls]++
      if (!ok) { printf "FAIL byte %02X (%s V port): %s expected, MCLR %.3g V, Vpp switch %.3g A, run driver %.3g A\n", n, port, cls, v, i, r; fails++ }
    }
    if (missing) printf "FAIL %d of the 256 port bytes (%s V port) not simulated\n", missing, port
    bad += fails
    printf "%s all 256 port bytes (%s V port): MCLR reset %.3g-%.3g V, Vpp %.3g-%.3g V, run %.3g-%.3g V, released %.3g-%.3g V; %d misses\n", fails ? "FAIL" : "ok  ", port, lo["reset"], hi["reset"], lo["Vpp on"], hi["Vpp on"], lo["run"], hi["run"], lo["released"], hi["released"], fails
    printf "| MCLR for all 256 bytes | %s V | reset %.2g-%.2g V, Vpp %.4g-%.4g V, run %.3g-%.3g V, released %.3g-%.3g V; %d misses | reset <= 0.5 V, Vpp 12.5-13.0 V only with D3 set and D4 clear, run >= 4.0 V, never Vpp with run | %s |\n", port, lo["reset"], hi["reset"], lo["Vpp on"], hi["Vpp on"], lo["run"], hi["run"], lo["released"], hi["released"], fails, fails ? "FAIL" : "pass" > table
  }
  $2 == "sweep" { mclr[$1, $3] = $4; vppi[$1, $3] = $5; runy[$1, $3] = $6; next }
  { fig[$1, $2] = $3 }
  END {
    print "| what | port high | simulated | requirement | |" > table
    print "|---|---|---|---|---|" > table
    need("3.3", "vpp_level", 12.5, 13.0, 1, "V", "MCLR at Vpp on, 200 uA and 10k pull-up", "12.5-13.0 V")
    need("3.3", "vpp_peak", 0, 13.0, 1, "V", "MCLR peak at Vpp on", "<= 13.0 V")
    need("3.3", "vpp_rise", 0, 1, 1e6, "us", "MCLR rise, 1 V to 12.5 V", "<= 1 us")
    need("3.3", "vpp_delay", 0, 1, 1e6, "us", "port write to MCLR at 12.5 V", "<= 1 us")
    need("3.3", "reset_level_lines_low", 0, 0.5, 1, "V", "MCLR at reset (D0)", "<= 0.5 V")
    need("3.3", "reset_level", 0, 0.5, 1, "V", "MCLR at reset (F4)", "<= 0.5 V")
    need("3.3", "run_level", 4.0, 5.25, 1, "V", "MCLR at run (E4)", "0.8 VDD-VDD: 4.0-5.25 V")
    need("3.3", "vpp_fall", 0, 10, 1e6, "us", "MCLR from Vpp to 1 V at reset", "<= 10 us")
    sweep("3.3"); sweep("5")
    for (p = 0; p < 2; p++) {
      port = p ? "5" : "3.3"
      need(port, "rb6_high", 4.0, 5.25, 1, "V", "RB6 (clock) high", ">= 0.8 VDD = 4.0 V")
      need(port, "rb6_low", -0.25, 1.0, 1, "V", "RB6 (clock) low", "<= 0.2 VDD = 1.0 V")
      need(port, "rb7_high", 4.0, 5.25, 1, "V", "RB7 (data) driven high", ">= 4.0 V")
      need(port, "rb7_low", -0.25, 1.0, 1, "V", "RB7 (data) driven low", "<= 1.0 V")
      need(port, "sense_chip_low", 0, 0.8, 1, "V", "pin 10 with the chip pulling RB7 low", "<= 0.8 V (TTL low)")
      need(port, "sense_chip_released", 2.0, 5.25, 1, "V", "pin 10 with RB7 released to its pull-up", ">= 2.0 V (TTL high)")
    }
    need("3.3", "osc_freq", 180, 220, 1e-3, "kHz", "oscillator on pin 12", "200 kHz +-10 %: 180-220 kHz")
    need("3.3", "osc_duty", 40, 60, 100, "%", "oscillator duty cycle", "40-60 %")
    need("3.3", "osc_low", 0, 0.8, 1, "V", "pin 12 low", "<= 0.8 V")
    need("3.3", "osc_high", 2.0, 5.25, 1, "V", "pin 12 high", ">= 2.0 V")
    need("3.3", "vdd_on", 4.75, 5.25, 1, "V", "target VDD on (D6 set), 100 mA", "4.75-5.25 V")
    need("3.3", "vdd_rise", 0, 80, 1e3, "ms", "target VDD rise 10-90 %, 10 uF", "<= 80 ms (0.05 V/ms for the power-on reset)")
    # The power-on reset needs VDD to start from VSS (D003 VPOR): 0.1 V is taken for it.
    for (p = 0; p < 2; p++) {
      port = p ? "5" : "3.3"
      need(port, "chip_end90", 0, 0.1, 1, "V", "target VDD after 100 ms of 90, chip alone, 10 uF", "<= 0.1 V")
      need(port, "chip_max88", 0, 0.1, 1, "V", "target VDD through 88, chip alone, 10 uF", "<= 0.1 V")
      need(port, "chip_small_c_end90", 0, 0.1, 1, "V", "target VDD after 100 ms of 90, chip alone, 100 nF", "<= 0.1 V")
      need(port, "chip_small_c_max88", 0, 0.1, 1, "V", "target VDD through 88, chip alone, 100 nF", "<= 0.1 V")
      need(port, "load_100mA_end90", 0, 0.1, 1, "V", "target VDD after 100 ms of 90, 100 mA, 10 uF", "<= 0.1 V")
      need(port, "load_100mA_max88", 0, 0.1, 1, "V", "target VDD through 88, 100 mA, 10 uF", "<= 0.1 V")
      need(port, "backfeed_max88", 0.1, 5.25, 1, "V", "variant without R24: target VDD through 88", "> 0.1 V: the check sees it")
    }
    if (bad) { print bad " requirement(s) missed"; exit 1 }
    print "every requirement met"
  }'
