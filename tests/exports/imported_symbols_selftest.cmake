# Shows that the import check fails when it should: on a library built for
# glibc (GLIBC_LIBRARY, Debian's arm64 libc++.so.1), and on the device
# library when a platform library it needs is not among those it may import
# from.
#   cmake <the arguments of imported_symbols.cmake> -DGLIBC_LIBRARY=<file> -P imported_symbols_selftest.cmake
cmake_minimum_required(VERSION 3.20)

set(checker ${CMAKE_CURRENT_LIST_DIR}/imported_symbols.cmake)
string(REPLACE ":" ";" LIBCXX "${LIBCXX}")
string(REPLACE ":" ";" PLATFORM "${PLATFORM}")

# Runs the checker on library with platform; it must fail and say each of ARGN.
function(expect_failure case library platform)
  string(REPLACE ";" ":" libcxx "${LIBCXX}")
  string(REPLACE ";" ":" platform "${platform}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIBRARY=${library} -DLIBC=${LIBC} -DLIBCXX=${libcxx}
      -DPLATFORM=${platform} -DNM=${NM} -DREADELF=${READELF} -P ${checker}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${case}: the check passed")
  endif()
  foreach(expected IN LISTS ARGN)
    string(FIND "${out}${err}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${case}: no \"${expected}\" in:\n${out}${err}")
    endif()
  endforeach()
endfunction()

if(NOT EXISTS "${GLIBC_LIBRARY}")
  message(FATAL_ERROR "no ${GLIBC_LIBRARY}: run cmake/arm64-libcxx-sysroot.sh (.ci/install-deps does)")
endif()
expect_failure("built for glibc" ${GLIBC_LIBRARY} "${PLATFORM}"
  "glibc's own: U __isoc99_sscanf@GLIBC_" "glibc's own: U __vsnprintf_chk@GLIBC_")

set(without_hilog ${PLATFORM})
list(FILTER without_hilog EXCLUDE REGEX "/libhilog\\.so$")
expect_failure("platform library left out" ${LIBRARY} "${without_hilog}"
  "defined by none of musl's libc.so, libc++ or the platform libraries: HiLogPrintDictNew"
  "needs libhilog.so")
message(STATUS "imported_symbols_selftest: both faults reported")
