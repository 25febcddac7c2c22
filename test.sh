#!/usr/bin/env bash
# Builds and runs every test: once as Release with warnings as errors, once
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h')

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DISP84_WERROR=ON
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DISP84_WERROR=ON -DISP84_SANITIZE=ON
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# A short fuzzing run of the object file reader and of whole simulated runs.
fuzz/run.sh 30
