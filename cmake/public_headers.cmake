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
