# 32-bit ARM (ARMv7-A, the processors of Android's armeabi-v7a) with Debian's
# g++-arm-linux-gnueabihf; tests run under qemu-arm.
# Usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake ...
set(CMAKE_SYSTEM_PROCESSOR arm)
set(MR_CROSS_ARCH armhf)
set(MR_CROSS_TRIPLE arm-linux-gnueabihf)
set(MR_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
# GCC notes on every std::pair/variant passed by value that the ABI of GCC 7.1 changed; we build
# everything with one compiler, so the notes only bury real warnings.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
