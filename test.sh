#!/usr/bin/env bash
# Builds and runs every test: a layout check, a Release build with warnings
# as errors, a short fuzzing run, a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the reference circuit's simulation.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h')

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DISP84_WERROR=ON
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

# Half a minute each for the object file reader and for whole simulated runs.
fuzz/run.sh 30

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DISP84_WERROR=ON -DISP84_SANITIZE=ON
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# The programmer circuit: schematics, parts lists and ngspice checks.
hardware/check.sh build/hardware
