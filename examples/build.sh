#!/bin/sh
# Remake the example .hex files from their .asm sources with gpasm
# (Debian/Ubuntu package: gputils).  The .hex files are kept in the
# repository, so building isp84 itself never needs gpasm.
set -e
cd "$(dirname "$0")"

gpasm -q -a inhx8m -o blink.hex   blink.asm
gpasm -q -a inhx32 -o blink32.hex blink.asm
gpasm -q -a inhx8m -o protect.hex protect.asm
gpasm -q -a inhx8m -o blink84a.hex blink84a.asm
gpasm -q -a inhx8m -o protect84a.hex protect84a.asm

# Only the .hex files are wanted; drop listings and debug files.
rm -f ./*.lst ./*.cod ./*.o ./*.err
