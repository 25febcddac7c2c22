#!/bin/sh
# The example .hex files are what gpasm makes of their .asm sources today.
set -e
examples="$(cd "$(dirname "$0")/../examples" && pwd)"
made="$(mktemp -d)"
trap 'rm -rf "$made"' EXIT
"$examples/build.sh" -n "$made"
status=0
for hex in "$made"/*.hex; do
  cmp -s "$hex" "$examples/$(basename "$hex")" || { echo "differs from gpasm: $(basename "$hex")"; status=1; }
done
exit $status
