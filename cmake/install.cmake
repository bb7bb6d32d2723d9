# Install rules. Components:
#   Quorvantis  libQuorvantis.so, its public headers under include/quorvantis/,
#               the generated quorvantis/version.h, the CMake package
#               (find_package(Quorvantis) -> Quorvantis::Quorvantis), the
#               pkg-config file quorvantis.pc and, for a cross build, the
#               toolchain it was built with
#   tool        bin/quorvantis and its man page quorvantis(1)
#   platform    the host stand-ins of the platform services, installed beside
#               the library where its $ORIGIN run path finds them. A device
#               has its own, which these would shadow: unless
#               QUORVANTIS_INSTALL_PLATFORM is on (the default for builds that
#               map device paths, QUORVANTIS_DEVICE_ROOT), they are installed
#               only when asked for with --component platform.
# cmake --install <build> installs the components of the default install;
# --component NAME installs one.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

option(QUORVANTIS_INSTALL_PLATFORM "Install the platform stand-ins by default" ${QUORVANTIS_DEVICE_ROOT})

set(QUORVANTIS_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quorvantis)
set(QUORVANTIS_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvantis)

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

# Public headers: the ones a consumer can use, each declaring only what the
# library exports. They keep their folder below include/quorvantis/.
foreach(_qv_header IN LISTS QUORVANTIS_PUBLIC_HEADERS)
  get_filename_component(_qv_dir ${_qv_header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${_qv_header}
    DESTINATION ${QUORVANTIS_INSTALL_INCLUDEDIR}/${_qv_dir} COMPONENT Quorvantis)
endforeach()
install(FILES ${QUORVANTIS_VERSION_HEADER} DESTINATION ${QUORVANTIS_INSTALL_INCLUDEDIR} COMPONENT Quorvantis)

# The C++ library and ABI namespace the exported names are spelt in, for the
# package's check of its consumers and for the .pc file.
include(${CMAKE_CURRENT_LIST_DIR}/cxx_abi.cmake)
qv_detect_cxx_abi(QUORVANTIS_CXX_LIBRARY QUORVANTIS_CXX_ABI_NAMESPACE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/cxx_abi.cmake ${CMAKE_CURRENT_LIST_DIR}/cxx_abi_probe.cpp
  DESTINATION ${QUORVANTIS_INSTALL_CMAKEDIR} COMPONENT Quorvantis)

# A cross build installs its toolchain file, with the files beside it that it
# includes, and a wrapper that makes the choices this build made; a consumer
# passes -DCMAKE_TOOLCHAIN_FILE=<prefix>/lib/cmake/Quorvantis/QuorvantisToolchain.cmake.
set(QUORVANTIS_PACKAGE_TOOLCHAIN "")
if(CMAKE_TOOLCHAIN_FILE)
  get_filename_component(_qv_toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  get_filename_component(_qv_toolchain_dir ${_qv_toolchain} DIRECTORY)
  get_filename_component(_qv_toolchain_name ${_qv_toolchain} NAME)
  file(READ ${_qv_toolchain} _qv_text)
  string(REGEX MATCHALL "CMAKE_CURRENT_LIST_DIR}/[A-Za-z0-9_.-]+" _qv_used "${_qv_text}")
  set(_qv_toolchain_files ${_qv_toolchain})
  foreach(_qv_use IN LISTS _qv_used)
    string(REPLACE "CMAKE_CURRENT_LIST_DIR}/" "" _qv_use ${_qv_use})
    if(NOT IS_DIRECTORY ${_qv_toolchain_dir}/${_qv_use} AND EXISTS ${_qv_toolchain_dir}/${_qv_use})
      list(APPEND _qv_toolchain_files ${_qv_toolchain_dir}/${_qv_use})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _qv_toolchain_files)
  install(FILES ${_qv_toolchain_files} DESTINATION ${QUORVANTIS_INSTALL_CMAKEDIR}/toolchain COMPONENT Quorvantis)
  # The cache variables the toolchain file reads, as this build set them.
  set(_qv_choices "")
  get_cmake_property(_qv_cache CACHE_VARIABLES)
  foreach(_qv_var IN LISTS _qv_cache)
    if(_qv_var MATCHES "^QUORVANTIS_" AND _qv_text MATCHES "${_qv_var}")
      get_property(_qv_type CACHE ${_qv_var} PROPERTY TYPE)
      if(_qv_type MATCHES "^(STRING|PATH|FILEPATH|BOOL)$")
        string(APPEND _qv_choices "set(${_qv_var} \"${${_qv_var}}\" CACHE ${_qv_type} \"as libQuorvantis.so was built\")\n")
      endif()
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/QuorvantisToolchain.cmake CONTENT
"# Builds a consumer as libQuorvantis.so of this package was built.
${_qv_choices}include(\"\${CMAKE_CURRENT_LIST_DIR}/toolchain/${_qv_toolchain_name}\")
" @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/QuorvantisToolchain.cmake DESTINATION ${QUORVANTIS_INSTALL_CMAKEDIR} COMPONENT Quorvantis)
  set(QUORVANTIS_PACKAGE_TOOLCHAIN QuorvantisToolchain.cmake)
endif()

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
  if(QUORVANTIS_INSTALL_PLATFORM)
    set(_qv_exclude)
  else()
    set(_qv_exclude EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS ${_qv_platform_targets}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT platform ${_qv_exclude})
endif()

# The tool, with its man page, as a component of its own.
if(TARGET quorvantis)
  # bin/ and lib/ are siblings in the build tree as in the install, so one
  # $ORIGIN path serves both and no padded build path is left behind.
  set(_qv_tool_rpath "$ORIGIN/../lib" "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  list(REMOVE_DUPLICATES _qv_tool_rpath)
  set_target_properties(quorvantis PROPERTIES INSTALL_RPATH "${_qv_tool_rpath}" BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS quorvantis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  if(TARGET quorvantis_man_page)
    get_target_property(_qv_man_page quorvantis_man_page MAN_PAGE)
    install(FILES ${_qv_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
  endif()
endif()
