#!/usr/bin/env bash
# The Debian package, proven: a build of the programs alone (no GoogleTest,
# no Google Benchmark), cpack -G DEB, then the package installed, its
# programs run and its manual pages found, and the package removed again.
# Runs as root, as .ci/run does.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/package

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/isp84_*.deb
(cd "$build" && cpack -G DEB)
packages=("$build"/isp84_*.deb)
package=${packages[0]}
dpkg-deb --info "$package"
dpkg-deb --contents "$package"

# Minimal images tell dpkg to leave manual pages out; these are kept.
dpkg -i --path-include='/usr/share/man/man1/isp84*' "$package"
trap 'dpkg -r isp84 >/dev/null' EXIT

version=$(dpkg-deb --field "$package" Version)
test "$(/usr/bin/isp84 --version)" = "isp84 ${version%-*}"
test "$(/usr/bin/isp84-sim --version)" = "isp84-sim ${version%-*}"
isp84 --version
man -w isp84
man -w isp84-sim

trap - EXIT
dpkg -r isp84
if dpkg-query -W -f='${Status}' isp84 2>/dev/null | grep -q "ok installed"; then
  echo "package.sh: isp84 is still installed after dpkg -r" >&2
  exit 1
fi
