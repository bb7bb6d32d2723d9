# Fails when an ELF file below DIR carries an empty or relative RUNPATH or
# RPATH entry: the loader takes each of them from the current directory.
#   cmake -DDIR=<tree> -DREADELF=<readelf> [-DSKIP=<dir>|<dir>...] [-DINSTALL_FROM=<build dir>]
#         -P run_paths.cmake
# SKIP names folders of DIR that tests fill while they run.
# A build tree may name $ORIGIN or absolute folders. With INSTALL_FROM, that
# build is first installed into DIR, whose files may name only $ORIGIN: an
# absolute build path in an installed file leads wherever that path leads on
# the machine it is installed on.
if(INSTALL_FROM)
  file(REMOVE_RECURSE ${DIR})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${INSTALL_FROM} --prefix ${DIR}
    RESULT_VARIABLE _status OUTPUT_QUIET ERROR_VARIABLE _error)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "cannot install ${INSTALL_FROM} into ${DIR}: ${_error}")
  endif()
  set(_allowed "^\\$(ORIGIN|{ORIGIN})(/.*)?$")
else()
  set(_allowed "^(\\$(ORIGIN|{ORIGIN})(/.*)?|/.*)$")
endif()

# Links are not followed: a test's tree may link back to the sources.
cmake_policy(SET CMP0009 NEW)
file(GLOB_RECURSE _files LIST_DIRECTORIES false ${DIR}/*)
string(REPLACE "|" ";" _skipped "${SKIP}")
set(_faults "")
set(_elf_count 0)
foreach(_file IN LISTS _files)
  if(IS_SYMLINK ${_file} OR _file MATCHES "\\.(o|a|obj)$")
    continue()
  endif()
  set(_skip FALSE)
  foreach(_dir IN LISTS _skipped)
    string(FIND "${_file}" "${_dir}/" _at)
    if(_at EQUAL 0)
      set(_skip TRUE)
    endif()
  endforeach()
  # Tests that run beside this one make and remove files of their own.
  if(_skip OR NOT EXISTS ${_file})
    continue()
  endif()
  file(READ ${_file} _magic LIMIT 4 HEX)
  if(NOT _magic STREQUAL "7f454c46")
    continue()
  endif()
  math(EXPR _elf_count "${_elf_count} + 1")
  execute_process(COMMAND ${READELF} -d ${_file} OUTPUT_VARIABLE _dynamic ERROR_QUIET)
  string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*" _lines "${_dynamic}")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^\\((RPATH|RUNPATH)\\).*\\[(.*)\\]$" "\\1;\\2" _parsed "${_line}")
    list(GET _parsed 0 _tag)
    list(LENGTH _parsed _length)
    set(_value "")
    if(_length GREATER 1)
      list(GET _parsed 1 _value)
    endif()
    # Split by hand: CMake lists drop nothing, but an empty entry must be seen.
    set(_rest "${_value}:")
    while(NOT _rest STREQUAL "")
      string(FIND "${_rest}" ":" _colon)
      string(SUBSTRING "${_rest}" 0 ${_colon} _entry)
      math(EXPR _next "${_colon} + 1")
      string(SUBSTRING "${_rest}" ${_next} -1 _rest)
      if(NOT _entry MATCHES "${_allowed}")
        string(APPEND _faults "\n  ${_file}: ${_tag} [${_value}] has the entry \"${_entry}\"")
      endif()
    endwhile()
  endforeach()
endforeach()
if(_elf_count EQUAL 0)
  message(FATAL_ERROR "no ELF file below ${DIR}")
endif()
if(_faults)
  message(FATAL_ERROR "run paths that the loader would take from the current directory"
    " or from the building machine:${_faults}")
endif()
message(STATUS "${_elf_count} ELF files below ${DIR}: every run path entry is allowed")
