# The headers a consumer of libQuorvantis.so includes, relative to the tree's
# root; they are installed below include/quorvantis/ in the same folders. Each
# declares only what the library exports (the consumer test checks that), so
# the headers of the library's own internals stay out of this list.
set(QUORVANTIS_PUBLIC_HEADERS
  bounded/bounded.h
  common/api.h
  common/cust_log.h
  common/misc_helps.h
  common/str_params.h
  common/unique_fd.h
  config/cust_config.h
  config/cust_paths.h
  knode/knode.h
  oem/oem_adapter.h
  oem/oem_manager.h
  oem/psz_calib.h
  xml/parse_xml.h
  xml/xml_parser_table.h
)

# quorvantis/version.h: the package version, generated from project().
set(QUORVANTIS_VERSION_HEADER ${PROJECT_BINARY_DIR}/include/quorvantis/version.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${QUORVANTIS_VERSION_HEADER} @ONLY)

# The headers of the library's folders that only its own sources (and the
# tool, which compiles some of them) use; never installed.
set(QUORVANTIS_PRIVATE_HEADERS
  common/cust_log_macros.h
  common/device_root.h
  common/init_order.h
  common/library_beside.h
  common/remove_tree.h
  config/oem_vendor_country.h
  config/param_mode.h
  config/param_roots.h
  config/region_wildcard.h
  config/vendor_param_dir.h
  xml/xml_ops.h
)

# Every header of those folders is in one list or the other, so that a new
# one is installed, or kept back, by a decision.
file(GLOB _qv_library_headers RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/bounded/*.h ${PROJECT_SOURCE_DIR}/common/*.h ${PROJECT_SOURCE_DIR}/config/*.h
  ${PROJECT_SOURCE_DIR}/knode/*.h ${PROJECT_SOURCE_DIR}/oem/*.h ${PROJECT_SOURCE_DIR}/xml/*.h)
foreach(_qv_header IN LISTS _qv_library_headers)
  if(NOT _qv_header IN_LIST QUORVANTIS_PUBLIC_HEADERS AND NOT _qv_header IN_LIST QUORVANTIS_PRIVATE_HEADERS)
    message(FATAL_ERROR "${_qv_header} is in neither QUORVANTIS_PUBLIC_HEADERS nor QUORVANTIS_PRIVATE_HEADERS (cmake/public_headers.cmake)")
  endif()
endforeach()
