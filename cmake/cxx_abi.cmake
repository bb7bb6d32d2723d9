# qv_detect_cxx_abi(<library-var> <namespace-var>): the C++ library the
# current C++ compiler and flags use ("libc++", "libstdc++") and the inline
# namespace its names carry ("__h", "__1", "__cxx11", or "" for none). The
# exported C++ names of libQuorvantis.so are spelt in that namespace, so a
# consumer must compile with the same. Installed with the CMake package,
# which uses it to check its consumer.
set(_QV_CXX_ABI_PROBE ${CMAKE_CURRENT_LIST_DIR}/cxx_abi_probe.cpp)

function(qv_detect_cxx_abi library_var namespace_var)
  set(_dir ${CMAKE_BINARY_DIR}/CMakeFiles/qv_cxx_abi)
  # Only compiled: a cross compiler's program could not run here.
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  try_compile(_ok ${_dir} SOURCES ${_QV_CXX_ABI_PROBE}
    COPY_FILE ${_dir}/probe.a OUTPUT_VARIABLE _log)
  set(_marker "")
  if(_ok)
    file(STRINGS ${_dir}/probe.a _marker REGEX "QV_CXX_ABI=[^=]*=" LIMIT_COUNT 1)
  endif()
  if(NOT _marker MATCHES "QV_CXX_ABI=([^:=]*):([^=]*)=")
    message(FATAL_ERROR "cannot tell which C++ library ${CMAKE_CXX_COMPILER} uses:\n${_log}")
  endif()
  set(${library_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${namespace_var} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
