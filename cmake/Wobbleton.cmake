# Helpers that keep each folder's CMakeLists.txt to a line or two.

# wob_library(<name> [DEPS <public deps>...] [PRIVATE_DEPS <private deps>...])
# A static library of every .cpp file in the current folder (an interface library when the
# folder holds only headers). Includes are written from the repository root:
# #include "runtime/core/EventLoop.h".
function(wob_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND srcs ${A_SOURCES})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS} wob_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# wob_test(<name> DEPS <libs>...)
# One GoogleTest executable of every .cpp file in the current folder, its cases registered
# with CTest one by one. Tests run with SDL's dummy drivers and never need a display,
# a sound card or the network.
function(wob_test name)
  if(NOT WOB_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND srcs ${A_SOURCES})
  if(NOT srcs)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest_main GTest::gmock wob_warnings)
  target_compile_definitions(${name} PRIVATE
    WOB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    WOB_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;WOB_TEST=1")
endfunction()

# wob_bench(<name> DEPS <libs>...): a Google Benchmark executable of the folder's named sources.
function(wob_bench name)
  if(NOT WOB_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark wob_warnings)
endfunction()

# Adds each listed folder that has a CMakeLists.txt of its own.
macro(wob_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
