# cmake -DLOCALEDEF=... -DLANGUAGE=ja_JP -DCHARSET=UTF-8 -DOUT=dir -P make_locale.cmake
# Makes one locale for the tests. A failure is no build failure: the tests
# that need the locale skip without it.
get_filename_component(parent "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
execute_process(COMMAND "${LOCALEDEF}" -c -i "${LANGUAGE}" -f "${CHARSET}" "${OUT}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT EXISTS "${OUT}/LC_CTYPE")
  message(STATUS "No ${LANGUAGE}.${CHARSET} locale for the tests (localedef: ${result})")
endif()
