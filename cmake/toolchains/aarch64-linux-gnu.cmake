# 64-bit ARM (Android's arm64-v8a) with Debian's g++-aarch64-linux-gnu; tests run under
# qemu-aarch64. Usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake ...
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(MR_CROSS_ARCH arm64)
set(MR_CROSS_TRIPLE aarch64-linux-gnu)
set(MR_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
