#!/bin/sh
# Remake the example .hex files from their .asm sources with gpasm
# (Debian/Ubuntu package: gputils).  The .hex files are kept in the
# repository, so building isp84 itself never needs gpasm.
set -e
cd "$(dirname "$0")"

gpasm -q -a inhx8m -o blink.hex   blink.asm
gpasm -q -a inhx32 -o blink32.hex blink.asm
gpasm -q -a inhx8m -o protect.hex protect.asm

# Only the .hex files are wanted; drop listings and debug files.
rm -f blink.lst blink.cod blink32.lst blink32.cod \
      protect.lst protect.cod ./*.o ./*.err
