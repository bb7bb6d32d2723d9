# Runs the tool and checks its exit status; a status of 2 (bad arguments)
# must come with exactly one line on standard error.
#   cmake -DTOOL=path -DARGS="a|b|c" -DEXIT=n [-DEMULATOR=cmd] -P expect_exit.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${TOOL} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "${EXIT}")
  message(FATAL_ERROR "quorvantis ${args}: exit status ${status}, expected ${EXIT}\n${out}${err}")
endif()
if(EXIT STREQUAL "2" AND NOT err MATCHES "^quorvantis: [^\n]+\n$")
  message(FATAL_ERROR "quorvantis ${args}: expected a one-line error, got:\n${err}")
endif()
