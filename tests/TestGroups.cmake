# Registers a test program's tests with CTest one suite at a time: every test
# of a suite runs in one process, so that the start of a sanitized program
# (and of SDL and the GL driver) is paid once per suite instead of once per
# test. GoogleTest still prints every test by name with its result.
#
# Run as a script (cmake -P) after the program is built, with PROGRAM, NAME
# (the program's target name), WORKDIR, TIMEOUT, TIMEOUT_PER_TEST, GROUP_SIZE,
# COST_PER_TEST, EMULATOR and OUTPUT set: lists the program's tests and writes
# to OUTPUT the CTest commands of its groups. EMULATOR, when not empty, runs
# the program (a cross build's CMAKE_CROSSCOMPILING_EMULATOR: Wine).
#
# GROUP_SIZE, when above 0, cuts a group into groups of at most that many
# tests, named after their first test: for programs whose tests each run for
# long (the game program's runs), so that two cores share them out instead of
# one entry holding the whole test phase.
#
# COST_PER_TEST, when above 0, weighs each test of the program (1 when
# unset): a clean build has no record of earlier times, so CTest starts the
# entries of highest cost first, and the long runs must start early for the
# parallel jobs to end together rather than leave one of them a long tail.
#
# Every group runs with a smaller quarantine of freed memory than
# AddressSanitizer's 256 MB: each test process then reuses its memory
# instead of faulting in fresh pages, about a quarter of its CPU time, and a
# use after a free within the last 32 MB freed is still caught.
#
# A suite is split in two groups when some of its tests draw with the OpenGL
# renderer (their names end in "opengl"): those run without leak detection,
# since Mesa unloads its driver at exit and what the driver kept then shows as
# leaks; the rest of the suite stays leak-checked. A group whose tests passed
# but for some skipped shows as skipped (the test main prints the marker).

execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --gtest_list_tests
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
    set(_plain_${_key} "")
    set(_opengl_${_key} "")
  elseif(_line MATCHES "^  ([^ ]+)$")
    set(_test "${CMAKE_MATCH_1}")
    if(_test MATCHES "opengl$")
      list(APPEND _opengl_${_key} "${_test}")
    else()
      list(APPEND _plain_${_key} "${_test}")
    endif()
  endif()
endforeach()
if(NOT GROUP_SIZE MATCHES "^[0-9]+$")
  set(GROUP_SIZE 0)
endif()
if(NOT COST_PER_TEST MATCHES "^[0-9]+$" OR COST_PER_TEST EQUAL 0)
  set(COST_PER_TEST 1)
endif()
set(_asan_options "quarantine_size_mb=32")

set(_script "# Made from the test list of ${PROGRAM}\n")
set(_runner "")
foreach(_word IN LISTS EMULATOR)
  string(APPEND _runner "[==[${_word}]==] ")
endforeach()
set(_skip_marker "Skipped, none failed: ")

# One CTest entry: the tests that the filter selects, count of them, of the
# kind plain or opengl.
macro(_add_group group_name filter count kind)
  math(EXPR _timeout "${TIMEOUT} + ${TIMEOUT_PER_TEST} * ${count}")
  math(EXPR _cost "${COST_PER_TEST} * ${count}")
  string(CONCAT _properties "WORKING_DIRECTORY [==[${WORKDIR}]==] TIMEOUT ${_timeout} COST ${_cost}"
    " LABELS [==[${NAME}]==] SKIP_REGULAR_EXPRESSION [==[${_skip_marker}]==]")
  if("${kind}" STREQUAL "opengl")
    string(APPEND _properties " ENVIRONMENT ASAN_OPTIONS=${_asan_options}:detect_leaks=0")
  else()
    string(APPEND _properties " ENVIRONMENT ASAN_OPTIONS=${_asan_options}")
  endif()
  string(APPEND _script
    "add_test([==[${group_name}]==] ${_runner}[==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${group_name}]==] PROPERTIES ${_properties})\n")
endmacro()

foreach(_suite IN LISTS _suites)
  string(MAKE_C_IDENTIFIER "${_suite}" _key)
  foreach(_kind plain opengl)
    set(_tests ${_${_kind}_${_key}})
    list(LENGTH _tests _count)
    if(_count EQUAL 0)
      continue()
    endif()
    if(GROUP_SIZE EQUAL 0 OR _count LESS_EQUAL GROUP_SIZE)
      if(_kind STREQUAL "opengl")
        _add_group("${_suite}/opengl" "${_suite}.*opengl" ${_count} ${_kind})
      else()
        _add_group("${_suite}" "${_suite}.*-*opengl" ${_count} ${_kind})
      endif()
      continue()
    endif()
    set(_start 0)
    while(_start LESS _count)
      list(SUBLIST _tests ${_start} ${GROUP_SIZE} _part)
      math(EXPR _start "${_start} + ${GROUP_SIZE}")
      list(LENGTH _part _size)
      list(GET _part 0 _first)
      list(TRANSFORM _part PREPEND "${_suite}.")
      list(JOIN _part ":" _filter)
      _add_group("${_suite}.${_first}" "${_filter}" ${_size} ${_kind})
    endwhile()
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${_script}")
