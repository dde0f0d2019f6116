# Runs DocLinksCheck.cmake over a tree of its own (tests/doc-links/tree),
# whose references name sections as GitHub names them (markup, punctuation,
# headings of one name, fenced code, links from a document's own folder) and
# whose broken ones are listed in tests/doc-links/expected.txt: the check
# must fail, and report those and no others.
#
# Run as a script (cmake -P).

cmake_minimum_required(VERSION 3.25)

set(here "${CMAKE_CURRENT_LIST_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${here}/doc-links/tree" -P "${here}/DocLinksCheck.cmake"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree whose references name no section")
endif()
string(REPLACE ";" "," output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(reported "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ :]+:[0-9]+: ")
    list(APPEND reported "${line}")
  endif()
endforeach()
file(STRINGS "${here}/doc-links/expected.txt" expected)
list(SORT reported)
list(SORT expected)
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n  " reported "${reported}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "reported:\n  ${reported}\nexpected:\n  ${expected}")
endif()
