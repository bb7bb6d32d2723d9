# Applied to every target of the tree: warnings on, and treated as errors.
add_compile_options(-Wall -Wextra -Werror)

# Builds every piece of the library as position-independent objects with the
# tree's include root; the pieces are linked into libQuorvantis.so together.
function(qv_object_library name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(QUORVANTIS_DEVICE_ROOT)
    target_compile_definitions(${name} PUBLIC QUORVANTIS_DEVICE_ROOT=1)
  endif()
endfunction()
