# zindle_add_gtest(NAME SOURCES ... LIBS ... [GUI])
# One gtest binary per source folder. Tests find data through QUORSPEC, which
# points at the build tree's resources folder. GUI tests share one Xvfb server
# started by the xvfb fixture; their main reads its display number.
find_package(GTest REQUIRED)
include(GoogleTest)

function(zindle_add_gtest name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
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
  if(T_GUI)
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
