# The JDK's JNI headers alone (jni.h and jni_md.h), without libjvm or a Java compiler: what the
# core needs to compile the JNI facility and the bridge. Sets JNI_INCLUDE_DIRS.
#
# OpenJDK ships one include/linux/jni_md.h for every Linux processor: jint is int and jlong is long
# on LP64 and long long otherwise, so the build machine's headers are right for arm64 and 32-bit
# ARM too (engine/jni/Jni.cpp checks the sizes at compile time). An Android build uses the
# NDK's own jni.h, found by the compiler itself.
if(ANDROID)
  set(JNI_INCLUDE_DIRS "")
  return()
endif()
set(mr_jdk_hints)
foreach(home "$ENV{JAVA_HOME}" "${JAVA_HOME}")
  if(home)
    list(APPEND mr_jdk_hints "${home}/include")
  endif()
endforeach()
file(GLOB mr_jdk_includes LIST_DIRECTORIES true /usr/lib/jvm/*/include)
# The headers belong to the build machine, not to a cross sysroot.
find_path(MR_JNI_INCLUDE_DIR jni.h HINTS ${mr_jdk_hints} PATHS ${mr_jdk_includes} NO_CMAKE_FIND_ROOT_PATH)
find_path(MR_JNI_MD_INCLUDE_DIR jni_md.h HINTS ${MR_JNI_INCLUDE_DIR}/linux NO_CMAKE_FIND_ROOT_PATH)
if(NOT MR_JNI_INCLUDE_DIR OR NOT MR_JNI_MD_INCLUDE_DIR)
  message(FATAL_ERROR "JNI headers (jni.h, linux/jni_md.h) not found: install default-jdk-headless or set JAVA_HOME")
endif()
set(JNI_INCLUDE_DIRS ${MR_JNI_INCLUDE_DIR} ${MR_JNI_MD_INCLUDE_DIR})
