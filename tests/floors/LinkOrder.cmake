# A floor links only floors made before it, so the libraries cannot form a circle. Configures two
# scratch projects with the build's mr_floor: one that makes `low` and then `high` on it, which
# must configure, and one that links `high` before it is made, which must be refused.
# Run as: cmake -DSOURCE_DIR=... -DSCRATCH=<folder> -P LinkOrder.cmake
foreach(var SOURCE_DIR SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "LinkOrder: ${var} is not set")
  endif()
endforeach()

function(configure_floors name body result output)
  set(dir ${SCRATCH}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/low ${dir}/high ${dir}/game)
  file(WRITE ${dir}/low/low.cpp "int low() { return 1; }\n")
  file(WRITE ${dir}/high/high.cpp "int high() { return 2; }\n")
  file(WRITE ${dir}/game/empty.cpp "")
  file(WRITE ${dir}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.20)\nproject(floors_link_order CXX)\n"
    "add_library(engine INTERFACE)\nfunction(mr_warnings target)\nendfunction()\n"
    "include(${SOURCE_DIR}/cmake/MRFloors.cmake)\n${body}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

configure_floors(downward "mr_floor(low FOLDER low)\nmr_floor(high FOLDER high PRIVATE low)" rc out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "A floor on a floor made before it was refused:\n${out}")
endif()

configure_floors(upward "mr_floor(low FOLDER low PRIVATE high)\nmr_floor(high FOLDER high)" rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "A floor linking a floor not made yet was accepted")
endif()
if(NOT out MATCHES "mr_floor\\(low\\): high is not a floor below it")
  message(FATAL_ERROR "The upward link was refused, but not for its order:\n${out}")
endif()
message(STATUS "mr_floor refuses a link to a floor not made before it")
