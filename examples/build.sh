#!/bin/sh
# Remake the example .hex files from their .asm sources with gpasm
# (Debian/Ubuntu package: gputils).  The .hex files are kept in the
# repository, so building isp84 itself never needs gpasm.  With -n, make
# them into the directory given instead (tests/examples_match_gpasm.sh
# compares the two).
set -e
source_dir="$(cd "$(dirname "$0")" && pwd)"
out="$source_dir"
if [ "$1" = "-n" ]; then out="$(cd "$2" && pwd)"; fi
cd "$source_dir"

gpasm -q -a inhx8m -o "$out/blink.hex"   blink.asm
gpasm -q -a inhx32 -o "$out/blink32.hex" blink.asm
gpasm -q -a inhx8m -o "$out/protect.hex" protect.asm
gpasm -q -a inhx8m -o "$out/blink84a.hex" blink84a.asm
gpasm -q -a inhx8m -o "$out/protect84a.hex" protect84a.asm

# The flash families and the PIC12F629 family: one source a part, protected with -D PROTECT; the
# PIC16F87xA's in INHX32, as its files usually are.
for part in 627a 628a 648a; do
  gpasm -q -a inhx8m -o "$out/blink$part.hex" "blink$part.asm"
  gpasm -q -a inhx8m -D PROTECT -o "$out/protect$part.hex" "blink$part.asm"
done
for part in 873a 874a 876a 877a; do
  gpasm -q -a inhx32 -o "$out/blink$part.hex" "blink$part.asm"
  gpasm -q -a inhx32 -D PROTECT -o "$out/protect$part.hex" "blink$part.asm"
done

for part in 629 675 630 676; do
  gpasm -q -a inhx8m -o "$out/blink$part.hex" "blink$part.asm"
  gpasm -q -a inhx8m -D PROTECT -o "$out/protect$part.hex" "blink$part.asm"
done
# The internal oscillator with MCLR off, which only the VDD switch reaches again.
gpasm -q -a inhx8m -D MCLR_OFF -o "$out/intosc675.hex" blink675.asm

# Only the .hex files are wanted; drop listings and debug files.
rm -f "$out"/*.lst "$out"/*.cod "$out"/*.o "$out"/*.err
