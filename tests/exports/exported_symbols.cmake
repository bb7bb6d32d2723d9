# Compares the dynamic symbols libQuorvantis.so defines with the committed
# list, or rewrites the list from the library.
#
#   cmake -DLIBRARY=<libQuorvantis.so> -DLIST=<exported_symbols.txt>
#         [-DNAMESPACE=<libc++ ABI namespace>] [-DNM=nm] [-DREADELF=readelf]
#         [-DMODE=check|update] -P exported_symbols.cmake
#
# The list spells every name as nm -C prints the shipped device library,
# whose C++ names live in libc++'s std::__h. A library built with that
# namespace (NAMESPACE=__h) must match it exactly, and only such a library
# rewrites it. Any other build, g++ with libstdc++ or Debian's libc++
# (std::__1), is compared in a spelling all standard libraries share:
# std::__h::, std::__cxx11:: and std::__1:: become std::, the
# basic_string<char> instantiation becomes std::string, ABI tags go. The
# check fails on exports missing from the list and on exports the list
# lacks; it also requires a GNU build ID and the _hilog_ section, which the
# device's dictionary logging keys on.
cmake_minimum_required(VERSION 3.20)

foreach(var LIBRARY LIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "exported_symbols: ${var} is not set")
  endif()
endforeach()
if(NOT NM)
  set(NM nm)
endif()
if(NOT READELF)
  set(READELF readelf)
endif()
if(NOT MODE)
  set(MODE check)
endif()
set(list_namespace __h)
if(NAMESPACE STREQUAL list_namespace)
  set(exact TRUE)
else()
  set(exact FALSE)
endif()
if(MODE STREQUAL "update" AND NOT exact)
  message(FATAL_ERROR "exported_symbols: the list is written from a library built with the ABI "
    "namespace ${list_namespace} (build/device), not from ${LIBRARY}")
endif()

# The spelling all standard libraries share: see the top of this file.
function(shared_spelling name out)
  foreach(ns ${list_namespace} __cxx11 __1)
    string(REPLACE "std::${ns}::" "std::" name "${name}")
  endforeach()
  string(REGEX REPLACE "\\[abi:[A-Za-z0-9_]+\\]" "" name "${name}")
  string(REPLACE "std::basic_string<char, std::char_traits<char>, std::allocator<char> >" "std::string" name "${name}")
  string(REPLACE "std::basic_string<wchar_t, std::char_traits<wchar_t>, std::allocator<wchar_t> >" "std::wstring" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "exported_symbols: no library at ${LIBRARY}")
endif()

execute_process(COMMAND "${NM}" -D --defined-only -C "${LIBRARY}"
  OUTPUT_VARIABLE nm_out ERROR_VARIABLE nm_err RESULT_VARIABLE nm_rc)
if(NOT nm_rc EQUAL 0)
  message(FATAL_ERROR "exported_symbols: ${NM} failed (${nm_rc}): ${nm_err}")
endif()

# Semicolons are list separators in CMake; none occur in C++ names, but
# guard the split anyway.
string(REPLACE ";" "\\;" nm_out "${nm_out}")
string(REPLACE "\n" ";" nm_lines "${nm_out}")
set(actual)
foreach(line IN LISTS nm_lines)
  # "<address> <type> <name>"; the name may hold blanks.
  if(NOT line MATCHES "^[0-9a-fA-F]* +[A-Za-z] +(.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "@@?[A-Za-z0-9_.]+$" "" name "${name}")
  # llvm-nm spells a function-local static with its function's return type
  # ("int F<T>(T&)::name"), GNU nm without it.
  string(REGEX REPLACE "^(unsigned |signed |const )*[A-Za-z_][A-Za-z0-9_]*[*&]* (.*\\)::[A-Za-z_][A-Za-z0-9_]*)$"
    "\\2" name "${name}")
  if(NOT exact)
    shared_spelling("${name}" name)
  endif()
  list(APPEND actual "${name}")
endforeach()
list(REMOVE_DUPLICATES actual)
list(SORT actual)
list(LENGTH actual actual_count)
if(actual_count EQUAL 0)
  message(FATAL_ERROR "exported_symbols: ${LIBRARY} defines no dynamic symbols")
endif()
if(exact AND actual MATCHES "std::__(cxx11|1)::")
  message(FATAL_ERROR "exported_symbols: ${LIBRARY} is not built with the ABI namespace ${list_namespace}")
endif()

if(MODE STREQUAL "update")
  string(REPLACE ";" "\n" text "${actual}")
  file(WRITE "${LIST}" "${text}\n")
  message(STATUS "exported_symbols: wrote ${actual_count} names to ${LIST}")
  return()
endif()

set(problems)

file(STRINGS "${LIST}" listed)
list(REMOVE_ITEM listed "")
set(expected)
foreach(name IN LISTS listed)
  if(NOT exact)
    shared_spelling("${name}" name)
  endif()
  list(APPEND expected "${name}")
endforeach()
set(extra ${actual})
if(expected)
  list(REMOVE_ITEM extra ${expected})
endif()
set(missing ${expected})
if(actual)
  list(REMOVE_ITEM missing ${actual})
endif()
foreach(name IN LISTS extra)
  list(APPEND problems "exported but not listed: ${name}")
endforeach()
foreach(name IN LISTS missing)
  list(APPEND problems "listed but not exported: ${name}")
endforeach()

execute_process(COMMAND "${READELF}" -n "${LIBRARY}" OUTPUT_VARIABLE notes RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT notes MATCHES "Build ID: [0-9a-f]+")
  list(APPEND problems "no GNU build ID note")
endif()
execute_process(COMMAND "${READELF}" -S -W "${LIBRARY}" OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT sections MATCHES "\\] _hilog_ +PROGBITS")
  list(APPEND problems "no _hilog_ section")
endif()

if(problems)
  string(REPLACE ";" "\n  " report "${problems}")
  message(FATAL_ERROR "exported_symbols: ${LIBRARY}\n  ${report}\n"
    "When the change is intended, rewrite the list with tests/exports/update_exported_symbols.sh.")
endif()
message(STATUS "exported_symbols: ${actual_count} names as listed, build ID and _hilog_ present")
