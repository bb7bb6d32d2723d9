# Fails when a dynamic relocation of libQuorvantis.so refers to a function the
# library defines itself: such a call or address would go to whatever
# definition of that name the process sees first, a program's own strncpy_s
# for instance, instead of the library's.
#
#   cmake -DLIBRARY=<libQuorvantis.so> [-DREADELF=readelf] -P self_binding.cmake
#
# Data symbols (ParseXml::uid, vtables, type information) are left out: they
# must stay interposable so that a program's copy relocation of them is the
# object the library uses too.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED LIBRARY OR NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "self_binding: no library at '${LIBRARY}'")
endif()
if(NOT READELF)
  set(READELF readelf)
endif()

execute_process(COMMAND "${READELF}" --dyn-syms -W "${LIBRARY}"
  OUTPUT_VARIABLE syms_out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "self_binding: ${READELF} --dyn-syms failed (${rc})")
endif()
string(REPLACE ";" "\\;" syms_out "${syms_out}")
string(REPLACE "\n" ";" syms_lines "${syms_out}")
set(functions)
foreach(line IN LISTS syms_lines)
  # "Num: Value Size Type Bind Vis Ndx Name"; UND marks an imported symbol.
  if(line MATCHES "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +(FUNC|IFUNC) +[A-Z]+ +[A-Z]+ +([0-9]+) +([^ @]+)")
    list(APPEND functions "${CMAKE_MATCH_3}")
  endif()
endforeach()
list(LENGTH functions function_count)
if(function_count EQUAL 0)
  message(FATAL_ERROR "self_binding: ${LIBRARY} defines no dynamic functions")
endif()

execute_process(COMMAND "${READELF}" -r -W "${LIBRARY}"
  OUTPUT_VARIABLE relocs_out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "self_binding: ${READELF} -r failed (${rc})")
endif()
string(REPLACE ";" "\\;" relocs_out "${relocs_out}")
string(REPLACE "\n" ";" relocs_lines "${relocs_out}")
set(problems)
foreach(line IN LISTS relocs_lines)
  # "Offset Info Type Sym.Value Sym.Name + Addend"
  if(NOT line MATCHES "^ *[0-9a-f]+ +[0-9a-f]+ +(R_[A-Z0-9_]+) +[0-9a-f]+ +([^ @]+)")
    continue()
  endif()
  set(type "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  list(FIND functions "${name}" found)
  if(NOT found EQUAL -1)
    list(APPEND problems "${type} ${name}")
  endif()
endforeach()

if(problems)
  list(LENGTH problems problem_count)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR
    "self_binding: ${problem_count} relocations bind the library's own functions at run time:\n  ${text}")
endif()
message(STATUS "self_binding: no relocation refers to one of the ${function_count} functions ${LIBRARY} defines")
