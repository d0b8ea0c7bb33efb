/*
 * Exports the server's two entry functions as one constant table of function pointers.
 */
#include "pg_connection.h"
#include "server_link.h"
#include "server_module.h"

namespace {

constexpr brimtal::ServerModule kModule{&brimtal::OpenServerLink, &brimtal::CheckConnectionString};

}  // namespace

BRIMTAL_MODULE_ENTRY const void* brimtal_server_module() {
  return &kModule;
}
