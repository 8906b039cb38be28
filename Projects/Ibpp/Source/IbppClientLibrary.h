#pragma once

// The Firebird client library, loaded on first use with dlopen and bound by name, so that a
// search path can be set before and the library can be unloaded again.

#include <ibase.h>

#include <string>

namespace IBPP {

#define ZR_IBPP_CLIENT_FUNCTIONS(X)                                                                  \
    X(isc_attach_database) X(isc_detach_database) X(isc_drop_database) X(isc_database_info)          \
    X(isc_start_multiple) X(isc_commit_transaction) X(isc_commit_retaining)                          \
    X(isc_rollback_transaction) X(isc_rollback_retaining)                                            \
    X(isc_dsql_allocate_statement) X(isc_dsql_prepare) X(isc_dsql_describe) X(isc_dsql_describe_bind) \
    X(isc_dsql_execute) X(isc_dsql_execute2) X(isc_dsql_execute_immediate) X(isc_dsql_fetch)         \
    X(isc_dsql_free_statement) X(isc_dsql_sql_info) X(isc_dsql_set_cursor_name)                      \
    X(isc_create_blob2) X(isc_open_blob2) X(isc_put_segment) X(isc_get_segment) X(isc_close_blob)    \
    X(isc_cancel_blob) X(isc_blob_info)                                                              \
    X(isc_que_events) X(isc_cancel_events)                                                           \
    X(isc_service_attach) X(isc_service_detach) X(isc_service_start) X(isc_service_query)            \
    X(isc_sqlcode) X(fb_interpret) X(fb_cancel_operation) X(fb_shutdown)

struct ClientFunctions
{
#define ZR_IBPP_DECLARE(name) decltype(&::name) name = nullptr;
    ZR_IBPP_CLIENT_FUNCTIONS(ZR_IBPP_DECLARE)
#undef ZR_IBPP_DECLARE
};

namespace ClientLibrary {

// The bound functions; loads the library on first use (LogicException when it cannot).
const ClientFunctions &api();
void setSearchPaths(const std::string &paths);
bool unload();
// True once the process ends past the point where the library's own statics go: nothing may
// call into it then.
bool finalised();

// Every object of the layer counts itself, so that the library is never unloaded under it.
void objectCreated();
void objectDestroyed();

// Throws SQLException with Firebird's codes and texts when the status vector holds an error.
void check(const ISC_STATUS *status, const char *context, const char *message);
bool failed(const ISC_STATUS *status);

} // namespace ClientLibrary

// Little-endian integers of Firebird's parameter and information buffers.
int readInteger(const char *data, int length);
void appendInteger(std::string &buffer, uint32_t value, int length);

} // namespace IBPP
