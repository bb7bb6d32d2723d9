// The library's headers sit below quorvantis/ on the include path, so a
// program's own common/, config/ or xml/ headers are never shadowed by them.
#if __has_include(<common/api.h>) || __has_include(<bounded/bounded.h>) || __has_include(<config/cust_config.h>)
#error "the library's own folders are on the include path"
#endif
#if !__has_include(<quorvantis/common/api.h>)
#error "the installed headers are not found as <quorvantis/...>"
#endif
