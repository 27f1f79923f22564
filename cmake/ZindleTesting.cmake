# zindle_add_gtest(NAME SOURCES ... LIBS ... [GUI | WM])
# One gtest binary per source folder. Tests find data through QUORSPEC, which
# points at the build tree's resources folder. GUI tests share one Xvfb server
# started by the xvfb fixture; their main reads its display number. WM tests
# are GUI tests that each run on a server of their own under a window
# manager (tests/support/xvfb_wm.sh).
find_package(GTest REQUIRED)
include(GoogleTest)

function(zindle_add_gtest name)
  cmake_parse_arguments(T "GUI;WM" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_WM)
    set(T_GUI TRUE)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/xvfb_wm.sh)
  endif()
  if(T_GUI)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gui_main.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} zq_test_support zq_wx GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} zq_test_support GTest::gtest_main GTest::gmock)
  endif()
  add_dependencies(${name} resources)
  set(env
    "QUORSPEC=${ZINDLE_RESOURCES}/"
    "ZINDLE_RESOURCES=${ZINDLE_RESOURCES}/"
    "ZINDLE_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data/"
    "ZINDLE_SOURCE_DIR=${PROJECT_SOURCE_DIR}/"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(T_WM)
    list(APPEND env "NO_AT_BRIDGE=1" "GDK_BACKEND=x11" "ASAN_OPTIONS=detect_leaks=0")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gui)
  elseif(T_GUI)
    list(APPEND env
      "ZINDLE_XVFB_DISPLAY_FILE=${CMAKE_BINARY_DIR}/xvfb.display"
      "NO_AT_BRIDGE=1" "GDK_BACKEND=x11"
      "ASAN_OPTIONS=detect_leaks=0")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS gui FIXTURES_REQUIRED xvfb)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
  # gtest_discover_tests flattens a list-valued property, so that only the
  # first variable would reach the tests; set the environment afterwards,
  # from a file that ctest reads after the list of discovered tests.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  file(WRITE ${env_file}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# zindle_add_fuzzer(NAME SOURCES ... LIBS ... CORPUS dir...)
# A fuzz target defines LLVMFuzzerTestOneInput. NAME_replay runs it under
# CTest over the saved corpus with any compiler; with ZINDLE_FUZZ on and clang
# NAME is also built as a libFuzzer program for finding new inputs.
option(ZINDLE_FUZZ "Build libFuzzer programs (clang only)" OFF)
if(ZINDLE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Coverage feedback must reach the libraries under test, not only the target.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
function(zindle_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  # Every target's application object and assertion handler, compiled once.
  if(NOT TARGET zq_fuzz_wx)
    add_library(zq_fuzz_wx OBJECT ${PROJECT_SOURCE_DIR}/tests/support/fuzz_wx.cpp)
    target_link_libraries(zq_fuzz_wx PRIVATE zq_wx)
  endif()
  add_executable(${name}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay.cpp
    $<TARGET_OBJECTS:zq_fuzz_wx>)
  target_link_libraries(${name}_replay PRIVATE ${F_LIBS} zq_wx)
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${F_CORPUS})
  set_tests_properties(${name}_replay PROPERTIES
    ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(ZINDLE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${F_SOURCES} $<TARGET_OBJECTS:zq_fuzz_wx>)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS} zq_wx)
    # Whatever the replay needs (generated tables, the resources folder) the
    # fuzzer needs too: its corpus is the same.
    add_dependencies(${name} ${name}_replay)
    string(REPLACE ";" "|" corpus "${F_CORPUS}")
    set_property(GLOBAL APPEND PROPERTY ZINDLE_FUZZERS "${name}\t$<TARGET_FILE:${name}>\t${corpus}")
  endif()
endfunction()

# scripts/fuzz reads the fuzzers and their saved corpora from
# fuzz-targets.txt in the build folder: one line each, the name, the
# program's path and the corpus paths separated by "|", parted by tabs.
function(zindle_write_fuzz_list)
  get_property(fuzzers GLOBAL PROPERTY ZINDLE_FUZZERS)
  set(text "")
  foreach(f IN LISTS fuzzers)
    string(APPEND text "${f}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${text}")
endfunction()
if(ZINDLE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zindle_write_fuzz_list)
endif()
