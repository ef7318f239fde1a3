#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds, and runs every test.
# Usage: test.sh [--sanitize]   (--sanitize: AddressSanitizer + UndefinedBehaviorSanitizer build)
#        test.sh --tsan [build-dir]   (ThreadSanitizer: only the race tests, default build-tsan/)
#        test.sh --core [build-dir]   (the core alone, configured without SDL2 or a JVM, default build-core/)
#        test.sh --arch arm64|armhf [build-dir]
#            (the core cross-built for 64-bit or 32-bit ARM, default build-<arch>/, with every core
#            test under qemu-user; see scripts/cross-test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--arch" ]; then
  arch=${2:?"--arch needs arm64 or armhf"}
  bash scripts/bootstrap.sh --arch "$arch"
  exec bash scripts/cross-test.sh "$arch" "${3:-build-$arch}"
fi
bash scripts/bootstrap.sh
if [ "${1:-}" = "--core" ]; then
  # Any lookup of SDL2 or of a Java VM fails this configuration.
  dir=${2:-build-core}
  cmake -S . -B "$dir" -G Ninja -DMR_CORE_ONLY=ON -DMR_BUILD_BENCH=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_JNI=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON --no-warn-unused-cli >/dev/null
  cmake --build "$dir" -j "$(nproc)"
  bash scripts/check-exports.sh "$dir/game/libMarbleRush.so"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
  exit 0
fi
if [ "${1:-}" = "--tsan" ]; then
  # The JNI bridge under load from Java threads in an embedded JVM, the game-thread queue, the
  # store's writer thread, the texture cache's decoding workers and the phone glue.
  # The suppressions cover only what the uninstrumented JVM and Mesa's software driver do inside
  # their own libraries.
  dir=${2:-build-tsan}
  cmake -S . -B "$dir" -G Ninja -DMR_TSAN=ON -DMR_BUILD_BENCH=OFF -DMR_BUILD_FUZZ=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$dir" -j "${MR_JOBS:-$(nproc)}" --target bridge_tests engine_core_tests engine_io_tests \
    engine_textures_tests engine_android_tests phone_tests
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1"
  "$dir/tests/bridge/bridge_tests"
  "$dir/tests/engine_core_tests" --gtest_filter='GameThreadQueue*'
  "$dir/tests/engine_io_tests" --gtest_filter='StoreWriterRace*'
  "$dir/tests/engine_textures_tests" --gtest_filter='ImageDecodeWorkersRace*'
  # The phone glue: UI-thread calls racing the GL thread, then a whole phone session in the JVM.
  "$dir/tests/engine_android_tests" --gtest_filter='PhoneGlue*'
  "$dir/tests/phone/phone_tests" --gtest_filter='PhoneSession.*'
  exit 0
fi
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
bash scripts/build.sh "$@"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
