# A program run from a folder that holds a library of a name it needs does
# not load that library. The planted libxml2.so.2 carries every symbol and
# version node of the real one, so that it would load, and a constructor
# that leaves a marker and ends the process.
#   cmake -DC_COMPILER=<cc> -DNM=<nm> -DREAL=<the real libxml2.so.2> -DWORK=<dir>
#         -DDEVICE=<device image> -DPROGRAMS=<program>|<arg>|...@<program>|... -P planted_library.cmake
# First it shows that the plant loads when the loader is told to look there
# (LD_LIBRARY_PATH); then that no program loads it from the folder alone.
set(_plant ${WORK}/plant)
set(_marker ${WORK}/marker)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${_plant})

execute_process(COMMAND ${NM} -D --defined-only -S ${REAL} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${REAL}")
endif()
string(REPLACE "\n" ";" _symbols "${_symbols}")
set(_source "#include <fcntl.h>\n#include <unistd.h>\n"
  "__attribute__((constructor)) static void Planted(void)\n{\n"
  "    close(open(\"${_marker}\", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));\n    _exit(42);\n}\n")
set(_nodes "")
foreach(_line IN LISTS _symbols)
  # "<address> [<size>] <type> <name>[@@<node>]": default versions only,
  # and the names the real library leaves without a version.
  if(NOT _line MATCHES "^[0-9a-f]+ ([0-9a-f]+ )?([A-Za-z]) ([A-Za-z0-9_]+)(@@([A-Za-z0-9_.]+))?$")
    continue()
  endif()
  set(_size "${CMAKE_MATCH_1}")
  set(_type "${CMAKE_MATCH_2}")
  set(_name "${CMAKE_MATCH_3}")
  set(_node "${CMAKE_MATCH_5}")
  if(_node STREQUAL "")
    set(_node PLANTED_UNVERSIONED)
  endif()
  if(_type STREQUAL "A")
    continue()
  endif()
  if(_type MATCHES "^[TtWwi]$")
    string(APPEND _source "void ${_name}(void) {}\n")
  else()
    string(STRIP "${_size}" _size)
    if(_size STREQUAL "")
      set(_size 8)
    endif()
    string(APPEND _source "char ${_name}[0x${_size}];\n")
  endif()
  string(MAKE_C_IDENTIFIER "${_node}" _key)
  if(NOT DEFINED _node_${_key})
    list(APPEND _nodes ${_node})
    set(_node_${_key} "")
  endif()
  string(APPEND _node_${_key} "    ${_name};\n")
endforeach()
set(_script "")
foreach(_node IN LISTS _nodes)
  string(MAKE_C_IDENTIFIER "${_node}" _key)
  string(APPEND _script "${_node} {\n  global:\n${_node_${_key}}};\n")
endforeach()
if(_script STREQUAL "")
  message(FATAL_ERROR "no versioned symbols found in ${REAL}")
endif()
file(WRITE ${WORK}/plant.c "${_source}")
file(WRITE ${WORK}/plant.map "${_script}")
execute_process(COMMAND ${C_COMPILER} -shared -fPIC -w -o ${_plant}/libxml2.so.2 ${WORK}/plant.c
    -Wl,-soname,libxml2.so.2 -Wl,--version-script=${WORK}/plant.map
  RESULT_VARIABLE _status ERROR_VARIABLE _error)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "cannot build the planted library: ${_error}")
endif()

set(_env QUORVANTIS_ROOT=${DEVICE} QUORVANTIS_LOG=/dev/null QUORVANTIS_PROPERTIES= QUORVANTIS_OEMINFO=
  QUORVANTIS_OVERLAY=)
# Runs a program given as <program>|<arg>|... in the plant's folder; true
# when the plant was loaded.
function(planted_run entry extra_env result)
  string(REPLACE "|" ";" _command "${entry}")
  file(REMOVE ${_marker})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${_env} ${extra_env} ${_command}
    WORKING_DIRECTORY ${_plant} RESULT_VARIABLE _status OUTPUT_QUIET ERROR_QUIET)
  if(EXISTS ${_marker})
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

string(REPLACE "@" ";" _programs "${PROGRAMS}")
foreach(_entry IN LISTS _programs)
  planted_run("${_entry}" LD_LIBRARY_PATH=${_plant} _loaded)
  if(NOT _loaded)
    message(FATAL_ERROR "the planted library does not load even through LD_LIBRARY_PATH in ${_entry}:"
      " this test shows nothing here")
  endif()
  planted_run("${_entry}" "" _loaded)
  if(_loaded)
    message(FATAL_ERROR "${_entry} loaded the libxml2.so.2 of its current directory")
  endif()
  message(STATUS "${_entry}: not loaded from the current directory")
endforeach()
