# Warnings as errors for our own code only (system headers are included as SYSTEM).
# maybe-uninitialized and restrict are off: GCC 12 reports false positives in std::regex,
# std::function (under the sanitizers) and std::string (at -O3).
set(ZEL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter -Wno-missing-field-initializers
  -Wno-maybe-uninitialized -Wno-restrict)

# zel_library(name SOURCES ... DEPS ...): a library of our own code. Static for the shipped game;
# shared in the sanitizer builds (ZEL_SHARED_LIBS), where every test executable linking its own copy
# of the instrumented code would take gigabytes of disk.
function(zel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ZEL_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZEL_LIBRARY_TARGETS ${name})
endfunction()

if(NOT TARGET zel_threaded_tests)
  add_custom_target(zel_threaded_tests)
endif()

# zel_test(name [THREADED] SOURCES ... DEPS ...): a GoogleTest executable whose cases ctest lists
# one by one. THREADED tests also run in the thread-sanitizer build (label "threaded"); in that
# build the others are not defined at all.
function(zel_test name)
  cmake_parse_arguments(ARG "THREADED" "" "SOURCES;DEPS" ${ARGN})
  if(ZEL_THREADED_TESTS_ONLY AND NOT ARG_THREADED)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zel_test_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(labels unit)
  if(ARG_THREADED)
    set(labels threaded)
    add_dependencies(zel_threaded_tests ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "${labels}"
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()

# zel_bench(name SOURCES ... DEPS ...): a Google Benchmark executable (never run by ctest).
function(zel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
