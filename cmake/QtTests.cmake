# quorvel_add_qt_test(GROUP NAME LIBRARIES...)
# A Qt Test program built from NAME_test.cpp, run by ctest as GROUP.NAME on
# the offscreen platform, so it needs no display.
function(quorvel_add_qt_test group name)
  add_executable(${name}_test ${name}_test.cpp)
  target_link_libraries(${name}_test PRIVATE ${ARGN} Qt6::Test)
  add_test(NAME ${group}.${name} COMMAND ${name}_test)
  set_tests_properties(${group}.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 120)
endfunction()

# quorvel_run_qt_test_at_scale(GROUP NAME FACTOR): the program of
# quorvel_add_qt_test(GROUP NAME ...) run once more, as GROUP.NAME_at_FACTORx,
# on a screen that QT_SCALE_FACTOR=FACTOR gives that device pixel ratio.
function(quorvel_run_qt_test_at_scale group name factor)
  add_test(NAME ${group}.${name}_at_${factor}x COMMAND ${name}_test)
  set_tests_properties(${group}.${name}_at_${factor}x PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${factor}"
    TIMEOUT 120)
endfunction()
