# Shows that the export check fails when it should: on a listed name the
# library lacks, on an export the list lacks, and on a library without the
# _hilog_ section. A check that always passes would hide every interface change.
#   cmake -DLIBRARY=... -DPLAIN_LIBRARY=<a .so without _hilog_> -DLIST=... -DNM=... -DREADELF=...
#         -DWORK=<scratch dir> -P exported_symbols_selftest.cmake
cmake_minimum_required(VERSION 3.20)

set(checker ${CMAKE_CURRENT_LIST_DIR}/exported_symbols.cmake)
file(STRINGS "${LIST}" names)
list(REMOVE_ITEM names "")
list(GET names 0 first)
file(MAKE_DIRECTORY "${WORK}")

# Runs the checker on library and list; it must fail and say expected.
function(expect_failure case library list expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIBRARY=${library} -DLIST=${list}
      -DNM=${NM} -DREADELF=${READELF} -P ${checker}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${case}: the check passed")
  endif()
  string(FIND "${out}${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${case}: no \"${expected}\" in:\n${out}${err}")
  endif()
endfunction()

set(with_unknown ${names} "Unknown::Export(int)")
string(REPLACE ";" "\n" text "${with_unknown}")
file(WRITE ${WORK}/with_unknown.txt "${text}\n")
expect_failure("name not exported" ${LIBRARY} ${WORK}/with_unknown.txt
  "listed but not exported: Unknown::Export(int)")

set(without_first ${names})
list(REMOVE_AT without_first 0)
string(REPLACE ";" "\n" text "${without_first}")
file(WRITE ${WORK}/without_first.txt "${text}\n")
expect_failure("export not listed" ${LIBRARY} ${WORK}/without_first.txt
  "exported but not listed: ${first}")

expect_failure("no _hilog_ section" ${PLAIN_LIBRARY} ${LIST} "no _hilog_ section")
message(STATUS "exported_symbols_selftest: all three faults reported")
