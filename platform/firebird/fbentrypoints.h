#pragma once

// Every entry point of the client library the program calls, once for the declaration of
// ClientLibrary's members and once for their resolution: X(name) for each.
#define FB_ENTRY_POINTS(X)                                                                         \
    X(isc_attach_database)                                                                         \
    X(isc_detach_database)                                                                         \
    X(isc_database_info)                                                                           \
    X(isc_start_transaction)                                                                       \
    X(isc_commit_transaction)                                                                      \
    X(isc_rollback_transaction)                                                                    \
    X(isc_dsql_allocate_statement)                                                                 \
    X(isc_dsql_prepare)                                                                            \
    X(isc_dsql_describe)                                                                           \
    X(isc_dsql_describe_bind)                                                                      \
    X(isc_dsql_execute2)                                                                           \
    X(isc_dsql_execute_immediate)                                                                  \
    X(isc_dsql_fetch)                                                                              \
    X(isc_dsql_free_statement)                                                                     \
    X(isc_dsql_sql_info)                                                                           \
    X(fb_shutdown)                                                                                 \
    X(fb_shutdown_callback)                                                                        \
    X(fb_interpret)                                                                                \
    X(isc_sqlcode)                                                                                 \
    X(isc_open_blob2)                                                                              \
    X(isc_get_segment)                                                                             \
    X(isc_close_blob)
