# 64-bit time_t and file offsets on 32-bit glibc targets (such as armhf), so that times after
# January 2038 and files over 2 GiB keep working. 64-bit targets have both already; 32-bit
# Android has no such switch and the engine's clock uses its 64-bit calls there instead.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ANDROID)
  add_compile_definitions(_TIME_BITS=64 _FILE_OFFSET_BITS=64)
endif()
