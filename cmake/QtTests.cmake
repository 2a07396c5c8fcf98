# Without XDG_RUNTIME_DIR (a login with no session manager: su -, ssh into a
# container, cron), Qt makes /tmp/runtime-$USER as its runtime folder and
# leaves it there. Every Qt program that ctest starts gets one in the build
# tree instead, private to its user as Qt wants it; the test desktops make
# their own.
set(QUORVEL_TEST_RUNTIME_DIR "${PROJECT_BINARY_DIR}/tests/runtime")
file(MAKE_DIRECTORY "${QUORVEL_TEST_RUNTIME_DIR}")
file(CHMOD "${QUORVEL_TEST_RUNTIME_DIR}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Their temporary files and folders too: a test that crashes or is killed
# leaves what it made there, not in /tmp.
set(QUORVEL_TEST_TMP_DIR "${PROJECT_BINARY_DIR}/tests/tmp")
file(MAKE_DIRECTORY "${QUORVEL_TEST_TMP_DIR}")
file(CHMOD "${QUORVEL_TEST_TMP_DIR}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(QUORVEL_QT_TEST_ENVIRONMENT
    "XDG_RUNTIME_DIR=${QUORVEL_TEST_RUNTIME_DIR};TMPDIR=${QUORVEL_TEST_TMP_DIR}")

# quorvel_add_qt_test(GROUP NAME LIBRARIES...)
# A Qt Test program built from NAME_test.cpp, run by ctest as GROUP.NAME on
# the offscreen platform, so it needs no display.
function(quorvel_add_qt_test group name)
  add_executable(${name}_test ${name}_test.cpp)
  target_link_libraries(${name}_test PRIVATE ${ARGN} Qt6::Test)
  add_test(NAME ${group}.${name} COMMAND ${name}_test)
  set_tests_properties(${group}.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${QUORVEL_QT_TEST_ENVIRONMENT}"
    TIMEOUT 120)
endfunction()

# quorvel_run_qt_test_at_scale(GROUP NAME FACTOR): the program of
# quorvel_add_qt_test(GROUP NAME ...) run once more, as GROUP.NAME_at_FACTORx,
# on a screen that QT_SCALE_FACTOR=FACTOR gives that device pixel ratio.
function(quorvel_run_qt_test_at_scale group name factor)
  add_test(NAME ${group}.${name}_at_${factor}x COMMAND ${name}_test)
  set_tests_properties(${group}.${name}_at_${factor}x PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${factor};${QUORVEL_QT_TEST_ENVIRONMENT}"
    TIMEOUT 120)
endfunction()
