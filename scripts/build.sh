#!/usr/bin/env bash
# Configures and builds one build folder. Usage: build.sh [--sanitize] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
args=()
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  # The sanitizer build uses clang, so CI builds the code with both compilers.
  # It also builds the fuzz targets, which the tests run briefly.
  args+=(-DMR_SANITIZE=ON -DMR_BUILD_BENCH=OFF -DMR_BUILD_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  dir=build-asan
  shift
fi
dir=${1:-$dir}
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
# MR_JOBS caps the compile jobs (several builds sharing one machine); all cores by default.
cmake --build "$dir" -j "${MR_JOBS:-$(nproc)}"
