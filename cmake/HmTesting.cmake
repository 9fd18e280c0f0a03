# hm_add_gtest(NAME SOURCES file... LIBS lib... [LABELS label...])
# One GoogleTest program, its cases registered with CTest one by one.
find_package(GTest REQUIRED)
include(GoogleTest)

# A test program's own file is mostly GoogleTest's templates: optimising it
# costs the build far more than it saves the run, and under the sanitizers
# twice as much again. The code under test and the tests' heavy references
# (tests/support, the route's solvers) are libraries of their own and keep
# the build's optimisation.
set(HM_TEST_OPTIMISATION)
if(HM_SANITIZE)
  set(HM_TEST_OPTIMISATION -O0)
elseif(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  set(HM_TEST_OPTIMISATION -O1)
endif()

# GoogleTest's header, parsed once for every test program instead of once
# each: it is most of what a small test's file costs to compile. GCC falls
# back to the header itself wherever the precompiled one does not fit;
# clang refuses instead, so the sanitizer build parses it each time.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_library(hm_gtest_header OBJECT ${PROJECT_SOURCE_DIR}/tests/support/gtest_header.cpp)
  target_link_libraries(hm_gtest_header PRIVATE GTest::gtest)
  target_compile_options(hm_gtest_header PRIVATE ${HM_TEST_OPTIMISATION})
  target_precompile_headers(hm_gtest_header PRIVATE <gtest/gtest.h>)
endif()

function(hm_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${HM_TEST_OPTIMISATION})
  if(TARGET hm_gtest_header)
    target_precompile_headers(${name} REUSE_FROM hm_gtest_header)
  endif()
  # Tests see their own folder (tests/...) and the layers of what they link.
  hm_expose(${name} PRIVATE tests)
  # Message boxes become lines on standard error: no test waits on a window.
  set_target_properties(${name} PROPERTIES HM_DIALOGS console)
  # What the code under test keeps for the user (its settings) goes to the
  # build tree, never to the user's own folder: a test that forgets to make
  # its own must not change what the next test, or the user's viewer,
  # starts with. (One variable: a list would not survive the discovery.)
  set(properties ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${HM_OUTPUT_DIR}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()
