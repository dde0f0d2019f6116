# Registers a test program's tests with CTest one suite at a time: every test
# of a suite runs in one process, so that the start of a sanitized program
# (and of SDL and the GL driver) is paid once per suite instead of once per
# test. GoogleTest still prints every test by name with its result.
#
# Run as a script (cmake -P) after the program is built, with PROGRAM, NAME
# (the program's target name), WORKDIR, TIMEOUT, TIMEOUT_PER_TEST and OUTPUT
# set: lists the program's tests and writes to OUTPUT the CTest commands of
# its groups.
#
# A suite is split in two groups when some of its tests draw with the OpenGL
# renderer (their names end in "opengl"): those run without leak detection,
# since Mesa unloads its driver at exit and what the driver kept then shows as
# leaks; the rest of the suite stays leak-checked. A group whose tests passed
# but for some skipped shows as skipped (the test main prints the marker).

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors RESULT_VARIABLE _result
  TIMEOUT 120)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${PROGRAM} (${_result}):\n${_listing}${_errors}")
endif()

set(_suites "")
string(REPLACE "\n" ";" _lines "${_listing}")
foreach(_line IN LISTS _lines)
  string(REGEX REPLACE "  #.*" "" _line "${_line}")
  if(_line MATCHES "^([^ ].*)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${_suite}" _key)
    list(APPEND _suites "${_suite}")
    set(_plain_${_key} 0)
    set(_opengl_${_key} 0)
  elseif(_line MATCHES "^  ([^ ]+)$")
    if(CMAKE_MATCH_1 MATCHES "opengl$")
      math(EXPR _opengl_${_key} "${_opengl_${_key}} + 1")
    else()
      math(EXPR _plain_${_key} "${_plain_${_key}} + 1")
    endif()
  endif()
endforeach()

set(_script "# Made from the test list of ${PROGRAM}\n")
set(_skip_marker "Skipped, none failed: ")
foreach(_suite IN LISTS _suites)
  string(MAKE_C_IDENTIFIER "${_suite}" _key)
  foreach(_kind plain opengl)
    set(_count "${_${_kind}_${_key}}")
    if(_count EQUAL 0)
      continue()
    endif()
    math(EXPR _timeout "${TIMEOUT} + ${TIMEOUT_PER_TEST} * ${_count}")
    string(CONCAT _properties "WORKING_DIRECTORY [==[${WORKDIR}]==] TIMEOUT ${_timeout} COST ${_count}"
      " LABELS [==[${NAME}]==] SKIP_REGULAR_EXPRESSION [==[${_skip_marker}]==]")
    if(_kind STREQUAL "opengl")
      set(_name "${_suite}/opengl")
      set(_filter "${_suite}.*opengl")
      string(APPEND _properties " ENVIRONMENT ASAN_OPTIONS=detect_leaks=0")
    else()
      set(_name "${_suite}")
      set(_filter "${_suite}.*-*opengl")
    endif()
    string(APPEND _script
      "add_test([==[${_name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${_filter}]==])\n"
      "set_tests_properties([==[${_name}]==] PROPERTIES ${_properties})\n")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${_script}")
