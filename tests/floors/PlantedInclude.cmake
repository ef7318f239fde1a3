# A wrong-way include fails the build. Takes a scratch copy of SOURCE (a game source file) and
# compiles it with the very command the build uses for SOURCE (from compile_commands.json), once
# as it is, which must succeed, and once with `#include "HEADER"` planted at its top, which must
# fail on that include because HEADER's library is not among those SOURCE's library links.
# Run as: cmake -DBUILD_DIR=... -DSOURCE=<repository path> -DHEADER=<include path> -DSOURCE_DIR=...
#         -DSCRATCH=<folder> -P PlantedInclude.cmake
foreach(var BUILD_DIR SOURCE_DIR SOURCE HEADER SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PlantedInclude: ${var} is not set")
  endif()
endforeach()

file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(command)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(file STREQUAL "${SOURCE_DIR}/${SOURCE}")
    string(JSON command GET "${commands}" ${i} command)
    string(JSON directory GET "${commands}" ${i} directory)
    break()
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "PlantedInclude: the build compiles no ${SOURCE}")
endif()

# The same command on a copy, checking only: no object, no dependency file.
separate_arguments(args UNIX_COMMAND "${command}")
set(kept)
set(skip FALSE)
foreach(arg ${args})
  if(skip)
    set(skip FALSE)
  elseif(arg STREQUAL "-o" OR arg STREQUAL "-MF" OR arg STREQUAL "-MT" OR arg STREQUAL "-MQ")
    set(skip TRUE)
  elseif(arg STREQUAL "-c" OR arg STREQUAL "-MD" OR arg STREQUAL "-MMD"
         OR arg STREQUAL "${SOURCE_DIR}/${SOURCE}")
  else()
    list(APPEND kept "${arg}")
  endif()
endforeach()

get_filename_component(name ${SOURCE} NAME)
file(READ ${SOURCE_DIR}/${SOURCE} text)
file(MAKE_DIRECTORY ${SCRATCH})
file(WRITE ${SCRATCH}/as-is-${name} "${text}")
file(WRITE ${SCRATCH}/planted-${name} "#include \"${HEADER}\"\n${text}")

execute_process(COMMAND ${kept} -fsyntax-only ${SCRATCH}/as-is-${name}
  WORKING_DIRECTORY ${directory} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The unchanged copy of ${SOURCE} does not compile:\n${out}")
endif()

execute_process(COMMAND ${kept} -fsyntax-only ${SCRATCH}/planted-${name}
  WORKING_DIRECTORY ${directory} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "${SOURCE} including \"${HEADER}\" compiled: that include runs the wrong way")
endif()
string(FIND "${out}" "${HEADER}" at)
if(at EQUAL -1 OR NOT out MATCHES "No such file|file not found")
  message(FATAL_ERROR "${SOURCE} including \"${HEADER}\" failed, but not on that include:\n${out}")
endif()
message(STATUS "${SOURCE} cannot include \"${HEADER}\"")
