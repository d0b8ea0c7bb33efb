/*
 * Lets a test run SQL on a database file over its own SQLite handle, with failed opens and
 * statements reported as non-fatal gtest expectations. Integer and Text both go through First,
 * which prepares, steps once, hands the row to a callback and finalizes.
 */
#pragma once
// A plain connection to a SQLite file beside a store's, on SQLite's C interface with its
// default flags: another program on the same file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace brimtal::testing {

class RawConnection {
 public:
  explicit RawConnection(const std::string& path) {
    const int code =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    EXPECT_EQ(code, SQLITE_OK) << path << ": " << sqlite3_errmsg(db_);
    // Waits up to two seconds for a lock held by another connection instead of failing with
    // SQLITE_BUSY at once.
    sqlite3_busy_timeout(db_, 2000);
  }
  ~RawConnection() { sqlite3_close_v2(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
  }
  // The first column of the first row.
  std::int64_t Integer(const std::string& sql) {
    std::int64_t value = 0;
    First(sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); });
    return value;
  }
  std::string Text(const std::string& sql) {
    std::string value;
    First(sql, [&](sqlite3_stmt* row) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      // SQL NULL comes back as a null pointer and leaves the string empty.
      if (text != nullptr)
        value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    });
    return value;
  }

 private:
  template <typename Read>
  void First(const std::string& sql, Read read) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    // A query without a row counts as a failure too; the caller then returns 0 or an empty string.
    EXPECT_EQ(code, SQLITE_ROW) << sql << ": " << sqlite3_errmsg(db_);
    if (code == SQLITE_ROW) read(statement);
    // Comes after read, because the text pointer of a column is valid only until the statement is
    // finalized.
    sqlite3_finalize(statement);
  }

  sqlite3* db_ = nullptr;
};

}  // namespace brimtal::testing
