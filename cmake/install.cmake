# Install rules. Components:
#   Quorvantis  libQuorvantis.so, its public headers under include/quorvantis/,
#               the CMake package (find_package(Quorvantis) -> Quorvantis::Quorvantis)
#               and the pkg-config file quorvantis.pc
#   platform    the host stand-ins of the platform services (optional: a device
#               provides its own), installed beside the library where its
#               $ORIGIN run path finds them
# cmake --install <build> installs both; add --component Quorvantis for the
# library alone.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUORVANTIS_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quorvantis)
set(QUORVANTIS_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvantis)
# Headers of the library folders that only its own sources use.
set(QUORVANTIS_PRIVATE_HEADERS device_root.h oem_vendor_country.h init_order.h xml_ops.h cust_log_macros.h
  param_mode.h)

# The installed tree keeps the source layout below include/quorvantis/, and
# consumers write #include <quorvantis/config/cust_config.h> with nothing but
# include/ on their path. Installed headers therefore include one another
# relative to themselves ("../common/api.h"); the library's sources and its
# private headers include from the tree's root ("common/api.h"). A cross
# linker does not follow the library's $ORIGIN run path, so consumers also
# get the folder where the platform libraries it needs are found.
target_include_directories(Quorvantis INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_options(Quorvantis INTERFACE
  $<INSTALL_INTERFACE:LINKER:-rpath-link,$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}>)
set_target_properties(Quorvantis PROPERTIES EXPORT_NAME Quorvantis)

install(TARGETS Quorvantis EXPORT QuorvantisTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Quorvantis)

# Public headers: those of every folder linked into the library, except the
# private internal/ folders and the headers listed above. New folders and
# headers are picked up without touching this file.
get_target_property(_qv_parts Quorvantis LINK_LIBRARIES)
foreach(_qv_part IN LISTS _qv_parts)
  if(NOT TARGET ${_qv_part})
    continue()
  endif()
  get_target_property(_qv_type ${_qv_part} TYPE)
  if(NOT _qv_type STREQUAL "OBJECT_LIBRARY")
    continue()
  endif()
  get_target_property(_qv_dir ${_qv_part} SOURCE_DIR)
  file(RELATIVE_PATH _qv_rel ${PROJECT_SOURCE_DIR} ${_qv_dir})
  set(_qv_excludes PATTERN internal EXCLUDE)
  foreach(_qv_private IN LISTS QUORVANTIS_PRIVATE_HEADERS)
    list(APPEND _qv_excludes PATTERN ${_qv_private} EXCLUDE)
  endforeach()
  install(DIRECTORY ${_qv_dir}/ DESTINATION ${QUORVANTIS_INSTALL_INCLUDEDIR}/${_qv_rel}
    COMPONENT Quorvantis FILES_MATCHING PATTERN "*.h" ${_qv_excludes})
endforeach()

install(EXPORT QuorvantisTargets NAMESPACE Quorvantis::
  DESTINATION ${QUORVANTIS_INSTALL_CMAKEDIR} COMPONENT Quorvantis)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuorvantisConfig.cmake.in
  ${CMAKE_BINARY_DIR}/QuorvantisConfig.cmake INSTALL_DESTINATION ${QUORVANTIS_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/QuorvantisConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QuorvantisConfig.cmake ${CMAKE_BINARY_DIR}/QuorvantisConfigVersion.cmake
  DESTINATION ${QUORVANTIS_INSTALL_CMAKEDIR} COMPONENT Quorvantis)

# The .pc file finds its prefix from its own place, so the tree can be moved
# or installed with --prefix.
file(RELATIVE_PATH QUORVANTIS_PC_TO_PREFIX
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" QUORVANTIS_PC_TO_PREFIX "${QUORVANTIS_PC_TO_PREFIX}")
file(RELATIVE_PATH QUORVANTIS_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH QUORVANTIS_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvantis.pc.in ${CMAKE_BINARY_DIR}/quorvantis.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/quorvantis.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Quorvantis)

# Every shared library built under platform/ goes into the platform
# component, so a new stand-in needs no line here.
set(_qv_platform_targets)
set(_qv_dirs ${PROJECT_SOURCE_DIR}/platform)
while(_qv_dirs)
  list(POP_FRONT _qv_dirs _qv_dir)
  get_property(_qv_sub DIRECTORY ${_qv_dir} PROPERTY SUBDIRECTORIES)
  list(APPEND _qv_dirs ${_qv_sub})
  get_property(_qv_targets DIRECTORY ${_qv_dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_qv_target IN LISTS _qv_targets)
    get_target_property(_qv_type ${_qv_target} TYPE)
    if(_qv_type MATCHES "^(SHARED|MODULE)_LIBRARY$")
      list(APPEND _qv_platform_targets ${_qv_target})
    endif()
  endforeach()
endwhile()
if(_qv_platform_targets)
  # Stand-ins that load one another find each other in the same folder, in
  # the build tree too: a build path padded for the install rewrite would
  # hold empty entries, and each of them means the current directory.
  set_target_properties(${_qv_platform_targets} PROPERTIES
    INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${_qv_platform_targets}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT platform)
endif()
