# velanto_library(NAME DIRS dir... [EXCLUDE file...]): a static library of every .cpp in the
# given folders (relative to the current source folder), whose users include its headers as
# "folder/Name.h" from the top of the source tree.
function(velanto_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE abs)
    string(REGEX REPLACE "/$" "" abs "${abs}")
    file(GLOB found CONFIGURE_DEPENDS ${abs}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
