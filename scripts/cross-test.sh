#!/usr/bin/env bash
# Cross-builds the core for an ARM target and runs its tests under qemu-user (called by
# `scripts/test.sh --arch`, which first bootstraps the cross compiler, qemu and the sysroot).
# Usage: cross-test.sh arm64|armhf [build-dir]
#   MR_HOST_ASSETGEN=path   the host's asset generator (default: built in build-host/)
#   MR_ARCH_TESTS="engine_core_tests game_run_tests"   build and run only these test binaries
#   MR_CROSS_BUILD_TYPE=Release                       the build type (default RelWithDebInfo)
#   MR_JOBS=6                                         build and test jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?"usage: cross-test.sh arm64|armhf [build-dir]"}
dir=${2:-build-$arch}
jobs=${MR_JOBS:-$(nproc)}
case "$arch" in
  arm64) toolchain=cmake/toolchains/aarch64-linux-gnu.cmake; machine="ARM aarch64" ;;
  armhf) toolchain=cmake/toolchains/arm-linux-gnueabihf.cmake; machine="ARM, EABI5" ;;
  *) echo "cross-test.sh: unknown architecture '$arch' (arm64 or armhf)" >&2; exit 2 ;;
esac

# The asset generator runs on this machine: a small host build of it alone.
assetgen=${MR_HOST_ASSETGEN:-}
if [ -z "$assetgen" ]; then
  cmake -S . -B build-host -G Ninja -DMR_CORE_ONLY=ON -DMR_BUILD_TESTS=OFF -DMR_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-host -j "$jobs" --target assetgen
  assetgen=$PWD/build-host/tools/assetgen/assetgen
fi

# Core-only, as every cross build: any lookup of SDL2 or of a Java VM would fail here.
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" -DMR_HOST_ASSETGEN="$(realpath "$assetgen")" \
  -DMR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE="${MR_CROSS_BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_JNI=ON -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON \
  --no-warn-unused-cli >/dev/null
if [ -n "${MR_ARCH_TESTS:-}" ]; then
  # shellcheck disable=SC2086 # a list of target names
  cmake --build "$dir" -j "$jobs" --target MarbleRush assets $MR_ARCH_TESTS
  labels="^($(echo $MR_ARCH_TESTS | tr ' ' '|'))\$"
else
  cmake --build "$dir" -j "$jobs"
  labels=""
fi
bash scripts/check-exports.sh "$dir/game/libMarbleRush.so" "$machine"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${labels:+-L "$labels"}
