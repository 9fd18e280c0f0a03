# hm_add_gtest(NAME SOURCES file... LIBS lib... [LABELS label...])
# One GoogleTest program, its cases registered with CTest one by one.
find_package(GTest REQUIRED)
include(GoogleTest)

function(hm_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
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
