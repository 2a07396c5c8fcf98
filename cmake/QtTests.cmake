# quorvel_add_qt_test(GROUP NAME LIBRARIES...)
# A Qt Test program built from NAME_test.cpp, run by ctest as GROUP.NAME on
# the offscreen platform, so it needs no display.
function(quorvel_add_qt_test group name)
  add_executable(${name}_test ${name}_test.cpp)
  set_target_properties(${name}_test PROPERTIES AUTOMOC ON)
  target_link_libraries(${name}_test PRIVATE ${ARGN} Qt6::Test)
  target_compile_options(${name}_test PRIVATE -Wall -Wextra)
  add_test(NAME ${group}.${name} COMMAND ${name}_test)
  set_tests_properties(${group}.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 120)
endfunction()
