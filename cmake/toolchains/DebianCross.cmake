# Shared part of the ARM toolchain files: Debian's cross compiler for MR_CROSS_TRIPLE, the target's
# libraries from the sysroot that scripts/sysroot.sh unpacks (MR_SYSROOT, by default
# build-sysroot/<arch> in the source tree), and qemu-user to run what the build makes (tests,
# test discovery). The compiler's own C and C++ runtimes live in /usr/<triple>.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${MR_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${MR_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${MR_CROSS_TRIPLE})

if(NOT MR_SYSROOT)
  if(DEFINED ENV{MR_SYSROOT})
    set(MR_SYSROOT $ENV{MR_SYSROOT})
  else()
    get_filename_component(MR_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../../build-sysroot/${MR_CROSS_ARCH} ABSOLUTE)
  endif()
endif()
if(NOT EXISTS ${MR_SYSROOT}/usr/lib/${MR_CROSS_TRIPLE})
  message(FATAL_ERROR "No ${MR_CROSS_ARCH} sysroot at ${MR_SYSROOT}: run scripts/bootstrap.sh --arch ${MR_CROSS_ARCH}")
endif()
# try_compile projects read this file again: hand them the sysroot.
set(ENV{MR_SYSROOT} ${MR_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${MR_SYSROOT} /usr/${MR_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The linker finds the dependencies of the sysroot's libraries (freetype needs brotli and png).
set(mr_sysroot_libs ${MR_SYSROOT}/lib/${MR_CROSS_TRIPLE} ${MR_SYSROOT}/usr/lib/${MR_CROSS_TRIPLE})
foreach(dir ${mr_sysroot_libs})
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${dir}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -Wl,-rpath-link,${dir}")
endforeach()

# qemu-user with the cross runtime as the guest's root and the sysroot's libraries on its path.
string(REPLACE ";" ":" mr_guest_library_path "${mr_sysroot_libs}")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${MR_QEMU_ARCH} -L /usr/${MR_CROSS_TRIPLE}
  -E LD_LIBRARY_PATH=${mr_guest_library_path})
