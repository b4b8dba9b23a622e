# One static library per module folder: engine_<name> / game_<name>.
# A module's sources are the .cpp files of its folder; headers are included by path from the
# project root ("engine/world/game_object.h").

set(TW_WARNINGS -Wall -Wextra -Werror)
# GCC 12 reports false -Wrestrict positives inside std::string at -O2/-O3 (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TW_WARNINGS -Wno-restrict)
endif()

function(tw_module layer name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_target ${layer}_${name})
  if(NOT _srcs)
    # A module that has only headers so far still gives a library to link.
    set(_srcs ${CMAKE_CURRENT_BINARY_DIR}/${_target}_empty.cpp)
    file(WRITE ${_srcs} "// no sources yet\n")
  endif()
  add_library(${_target} STATIC ${_srcs})
  target_include_directories(${_target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${_target} PRIVATE ${TW_WARNINGS})
  target_link_libraries(${_target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(tw_add_module_folders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()

# Tests of one module: tests/<layer>/<module>/*_test.cpp become test_<layer>_<module>, linked
# with the module's library, or with LIBS when given.
function(tw_module_tests layer name)
  cmake_parse_arguments(T "" "" "LIBS;DEPS" ${ARGN})
  if(NOT T_LIBS)
    set(T_LIBS ${layer}_${name})
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  set(_target test_${layer}_${name})
  add_executable(${_target} ${_srcs})
  target_compile_options(${_target} PRIVATE ${TW_WARNINGS})
  target_include_directories(${_target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${_target} PRIVATE ${T_LIBS} ${T_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${_target} PRIVATE
    TW_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${_target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
endfunction()
