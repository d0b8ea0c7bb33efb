#pragma once
// The shop's server as a library of its own, loaded when a connection string is first
// used: libpq and the TLS, Kerberos and LDAP libraries it pulls in stay out of a start on
// a PC that keeps its history to itself.

#include <memory>
#include <string>
#include <string_view>

#include "history/history_server.h"
#include "platform/loadable_module.h"

namespace brimtal {

struct ServerModule {
  std::unique_ptr<HistoryServer> (*open)(const std::string& conninfo, PostToSession post);
  HistoryResult (*check)(std::string_view conninfo);
};

// OpenServerLink through the module. When the module cannot be loaded, a server whose
// every answer says why.
std::unique_ptr<HistoryServer> OpenServerLinkOnDemand(const std::string& conninfo,
                                                      PostToSession post);
// CheckConnectionString through the module; an empty string needs no module.
HistoryResult CheckConnectionStringOnDemand(std::string_view conninfo);

}  // namespace brimtal

BRIMTAL_MODULE_ENTRY const void* brimtal_server_module();
