# Compiler settings and the helpers every folder uses to declare tests, fuzzers and benchmarks.

option(TALLIX_WERROR "Treat compiler warnings as errors (scripts/test turns it on)" OFF)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Unannotated fall-through (clang has it outside -Wextra), casts that drop const, and
  # printf-style formats that nothing can check.
  set(warnings -Wall -Wextra -Wimplicit-fallthrough -Wcast-qual -Wformat=2)
  # The class library is all virtual handlers: an override that does not override, or a base
  # without a virtual destructor, is a silent fault.
  set(cxx_warnings -Wsuggest-override -Woverloaded-virtual -Wnon-virtual-dtor)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND warnings -Wduplicated-cond -Wlogical-op)
  endif()
  if(TALLIX_WERROR)
    list(APPEND warnings -Werror)
  endif()
  # Compilers only: not the resource compiler, and the C++ checks not for C sources.
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${warnings}>"
                      "$<$<COMPILE_LANGUAGE:CXX>:${cxx_warnings}>")
  unset(warnings)
  unset(cxx_warnings)
endif()

if(TALLIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TALLIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TALLIX_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage instrumentation everywhere; only the fuzz entry points link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(TALLIX_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)

# Environment shared by every test run: sanitizers stop at the first fault, leak reports
# skip the system libraries' one-time allocations (X11, fontconfig), and nothing pops up.
# Real displays show windows at scale 1, whatever the desktop running the tests is set to;
# the tests of scaling ask for their own.
set(TALLIX_TEST_ENV
  "TALLIX_SCALE=1"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "TALLIX_TEST_DATA=${TALLIX_TEST_DATA_DIR}"
  # The designer's journals go to the build tree, never to the home of whoever runs the tests.
  "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")

# tallix_add_test(name SOURCES ... [LIBS ...] [DISPLAY] [LABELS ...] [TIMEOUT s])
# DISPLAY marks a test that drives a real X display: such tests take the display one at a time.
function(tallix_add_test name)
  cmake_parse_arguments(T "DISPLAY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  find_package(GTest REQUIRED)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TALLIX_TEST_DATA_DIR="${TALLIX_TEST_DATA_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(labels ${T_LABELS})
  if(T_DISPLAY)
    list(APPEND labels display)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x_display)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TALLIX_TEST_ENV}" TIMEOUT ${T_TIMEOUT})
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# tallix_add_fuzzer(name SOURCES ... [LIBS ...] CORPUS dir)
# Built only with TALLIX_FUZZ; runs for TALLIX_FUZZ_SECONDS as a test, starting from the
# committed seed corpus (new inputs go to a scratch folder in the build tree, never the seeds).
function(tallix_add_fuzzer name)
  if(NOT TALLIX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${TALLIX_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10
            -print_final_stats=1 ${work} ${F_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz ENVIRONMENT "${TALLIX_TEST_ENV}"
    TIMEOUT 900)
endfunction()

# tallix_add_benchmark(name SOURCES ... [LIBS ...])
# Benchmarks print their own ratio to a floor measured in the same run; a short smoke run
# is registered as a test so that they keep building and running.
function(tallix_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/common)
  target_compile_definitions(${name} PRIVATE TALLIX_TEST_DATA_DIR="${TALLIX_TEST_DATA_DIR}")
  # scripts/bench runs what benchmarks.txt lists (bench/CMakeLists.txt writes it).
  set_property(GLOBAL APPEND PROPERTY TALLIX_BENCHMARK_FILES $<TARGET_FILE:${name}>)
  if(TALLIX_TESTS)
    add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(${name}_smoke PROPERTIES LABELS benchmark ENVIRONMENT "${TALLIX_TEST_ENV}")
  endif()
endfunction()
