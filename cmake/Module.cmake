# crumple_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static library per folder; everything includes from src/.
function(crumple_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE crumple_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# crumple_test(NAME SOURCES ... [LIBS ...]): one Google Test program per folder of tests/.
function(crumple_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} crumple_test_support GTest::gtest GTest::gmock
    GTest::gtest_main crumple_warnings)
  target_compile_definitions(${name} PRIVATE CRUMPLE_ASSET_DIR="${CRUMPLE_ASSET_DIR}")
  if(CRUMPLE_SANITIZE)
    # Google Test's discovery runs tests through this property whether or not we cross-compile.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/tests/support/retry-if-leak-checker-faults)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# crumple_bench(NAME SOURCES ... [LIBS ...])
function(crumple_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main crumple_warnings)
  target_compile_definitions(${name} PRIVATE CRUMPLE_ASSET_DIR="${CRUMPLE_ASSET_DIR}")
endfunction()
