# Floors: each subsystem of the game is one static library that names the libraries it builds on.
# Code includes from the repository root ("ui/KRBaseDlg.h"), but the root itself is on no
# library's include path: each library has an include root of its own in the build folder,
# holding a link to each header it owns, and sees only its own root and those of the libraries it
# links. An include of a header whose library is not linked is not found, so the build refuses it.
set(MR_FLOOR_ROOTS ${CMAKE_BINARY_DIR}/floors)

# mr_include_root(<target> <paths>...): the target's include root, with a link at the same
# repository-relative place for each given file or folder.
function(mr_include_root target)
  set(root ${MR_FLOOR_ROOTS}/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    get_filename_component(dir ${path} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# mr_floor(<target> [FOLDER <folder>] [EXCLUDE <stems>...] [FILES <stems>...]
#          [PUBLIC <libs>...] [PRIVATE <libs>...])
# Builds the sources of FOLDER (recursively) without EXCLUDE, plus FILES; a stem is a
# repository-relative path without its extension ("scene/KRGameScene"), or a folder ending in "/".
# PUBLIC: what the floor's headers include; PRIVATE: what only its sources include. Every library
# named must be made before: a floor links only floors below it, so the libraries form no circle.
function(mr_floor target)
  cmake_parse_arguments(F "" "FOLDER" "EXCLUDE;FILES;PUBLIC;PRIVATE" ${ARGN})
  set(sources)
  set(headers)
  if(F_FOLDER)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
      ${CMAKE_SOURCE_DIR}/${F_FOLDER}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
      ${CMAKE_SOURCE_DIR}/${F_FOLDER}/*.h)
  endif()
  foreach(stem ${F_EXCLUDE})
    if(stem MATCHES "/$")
      list(FILTER sources EXCLUDE REGEX "^${stem}")
      list(FILTER headers EXCLUDE REGEX "^${stem}")
    else()
      list(REMOVE_ITEM sources ${stem}.cpp)
      list(REMOVE_ITEM headers ${stem}.h)
    endif()
  endforeach()
  foreach(stem ${F_FILES})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${stem}.cpp)
      list(APPEND sources ${stem}.cpp)
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/${stem}.h)
      list(APPEND headers ${stem}.h)
    endif()
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/game/empty.cpp)
  endif()
  list(TRANSFORM sources PREPEND ${CMAKE_SOURCE_DIR}/ REGEX "^[^/]")
  add_library(${target} STATIC ${sources})
  mr_include_root(${target} ${headers})
  foreach(lib ${F_PUBLIC} ${F_PRIVATE})
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "mr_floor(${target}): ${lib} is not a floor below it")
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC engine ${F_PUBLIC})
  if(F_PRIVATE)
    target_link_libraries(${target} PRIVATE ${F_PRIVATE})
  endif()
  mr_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY MR_FLOORS ${target})
endfunction()
