# Checks what the device library needs from the system: every symbol it
# imports is defined by musl's libc.so, by libc++ (with libc++abi and the
# unwinder) or by one of the platform libraries, each read from its file, and
# nothing of glibc's own remains.
#
#   cmake -DLIBRARY=<libQuorvantis.so> -DLIBC=<musl libc.so>
#         -DLIBCXX=<libc++.so> -DPLATFORM=<libhilog.so:...> [-DNM=nm] [-DREADELF=readelf]
#         -P imported_symbols.cmake
#
# LIBCXX is the libc++ built for musl, whose C++ names live in the same ABI
# namespace as the library's. A weak reference needs no definition (the
# loader leaves it null). The libraries the library needs are libc.so,
# libc++.so and the platform ones.
cmake_minimum_required(VERSION 3.20)

foreach(var LIBRARY LIBC LIBCXX PLATFORM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "imported_symbols: ${var} is not set")
  endif()
endforeach()
string(REPLACE ":" ";" LIBCXX "${LIBCXX}")
string(REPLACE ":" ";" PLATFORM "${PLATFORM}")
if(NOT NM)
  set(NM nm)
endif()
if(NOT READELF)
  set(READELF readelf)
endif()

# Sets out to the dynamic symbols of file: "name" or "name@version", one per
# entry; undefined ones with -u, else defined ones.
function(dynamic_symbols file which out)
  execute_process(COMMAND "${NM}" -D ${which} "${file}"
    OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "imported_symbols: ${NM} failed on ${file}: ${err}")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) ([^ ]+)$")
      list(APPEND names "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The defined names of files, without their versions.
function(defined_names out)
  set(all)
  foreach(file IN LISTS ARGN)
    dynamic_symbols("${file}" --defined-only symbols)
    foreach(entry IN LISTS symbols)
      string(REGEX REPLACE "^. ([^@]+).*$" "\\1" name "${entry}")
      list(APPEND all "${name}")
    endforeach()
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

defined_names(libc_names "${LIBC}")
defined_names(libcxx_names ${LIBCXX})
defined_names(platform_names ${PLATFORM})

set(problems)
foreach(source libc libc++ platform weak)
  set(count_${source} 0)
endforeach()
dynamic_symbols("${LIBRARY}" -u imports)
foreach(entry IN LISTS imports)
  string(REGEX REPLACE "^(.) .*$" "\\1" kind "${entry}")
  string(REGEX REPLACE "^. ([^@]+).*$" "\\1" name "${entry}")
  if(entry MATCHES "@GLIBC_" OR name MATCHES "^__isoc99_|^__.*_chk$|^__(f|l)?xstat|^__libc_|^_dl_|^__getauxval$")
    list(APPEND problems "glibc's own: ${entry}")
    continue()
  endif()
  if(name IN_LIST libc_names)
    math(EXPR count_libc "${count_libc} + 1")
  elseif(name IN_LIST libcxx_names)
    math(EXPR count_libc++ "${count_libc++} + 1")
  elseif(name IN_LIST platform_names)
    math(EXPR count_platform "${count_platform} + 1")
  elseif(kind STREQUAL "w" OR kind STREQUAL "v")
    math(EXPR count_weak "${count_weak} + 1")
  else()
    list(APPEND problems "defined by none of musl's libc.so, libc++ or the platform libraries: ${name}")
  endif()
endforeach()

set(allowed libc.so libc++.so)
foreach(file IN LISTS PLATFORM)
  get_filename_component(base "${file}" NAME)
  list(APPEND allowed "${base}")
endforeach()
execute_process(COMMAND "${READELF}" -d "${LIBRARY}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "imported_symbols: ${READELF} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "Shared library: \\[(.+)\\]" "\\1" lib "${entry}")
  if(NOT lib IN_LIST allowed)
    list(APPEND problems "needs ${lib}, not a library of the device's system or platform")
  endif()
endforeach()

if(problems)
  string(REPLACE ";" "\n  " report "${problems}")
  message(FATAL_ERROR "imported_symbols: ${LIBRARY}\n  ${report}")
endif()
message(STATUS "imported_symbols: every import resolved: musl libc.so ${count_libc}, "
  "libc++ ${count_libc++}, platform ${count_platform}, weak and left null ${count_weak}")
