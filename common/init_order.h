#ifndef QUORVANTIS_COMMON_INIT_ORDER_H
#define QUORVANTIS_COMMON_INIT_ORDER_H

// Load-time initializers run in ascending priority, destructors in reverse:
// the XML reference counts must exist before the extra-path publication opens
// a document, and the OEM item tables come last.
#define QV_INIT_XML_REFCOUNTS 101
#define QV_INIT_EXTRA_PATH_PROP 102
#define QV_INIT_OEM_CONFIGS 103
#define QV_INIT_OEM_CUSTOMS 104

#endif
