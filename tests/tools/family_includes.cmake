# The tool's arrows point down: main, the command table and the commands at
# the top of TOOL_DIR include the families in its folders, and no file of a
# family includes anything at the top, nor any file a command's source.
#   cmake -DTOOL_DIR=<dir> -P family_includes.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT IS_DIRECTORY "${TOOL_DIR}")
  message(FATAL_ERROR "no folder ${TOOL_DIR}")
endif()
file(GLOB_RECURSE _sources RELATIVE ${TOOL_DIR} ${TOOL_DIR}/*.h ${TOOL_DIR}/*.cpp)
set(_wrong)
foreach(_source ${_sources})
  file(STRINGS ${TOOL_DIR}/${_source} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_line ${_includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" _included "${_line}")
    get_filename_component(_name ${_included} NAME)
    # Written from the repository root: the tool's own files start with the
    # last two parts of TOOL_DIR.
    string(REGEX MATCH "tools/quorvantis/(.*)$" _own "${_included}")
    set(_part "${CMAKE_MATCH_1}")
    if(_name MATCHES "_command\\.cpp$")
      list(APPEND _wrong "${_source} includes the command source ${_included}")
    elseif(_source MATCHES "/" AND _own AND NOT _part MATCHES "/")
      list(APPEND _wrong "${_source} is in a family and includes ${_included} from the top")
    endif()
  endforeach()
endforeach()
if(_wrong)
  foreach(_line ${_wrong})
    message(NOTICE "${_line}")
  endforeach()
  message(FATAL_ERROR "the tool's includes point up")
endif()
