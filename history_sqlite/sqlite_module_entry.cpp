/*
 * Exports a constant table whose one function pointer makes a SqliteHistory for the path it is
 * given.
 */
#include "sqlite_history.h"
#include "sqlite_module.h"

namespace {

std::unique_ptr<brimtal::LocalHistory> Open(const std::string& path) {
  return std::make_unique<brimtal::SqliteHistory>(path);
}

constexpr brimtal::SqliteModule kModule{&Open};

}  // namespace

BRIMTAL_MODULE_ENTRY const void* brimtal_sqlite_module() {
  return &kModule;
}
