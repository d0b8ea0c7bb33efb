#pragma once
// The correction formats Brimtal knows: those shipped beside the program and those the
// shop's IT adds beside its settings, each a "*.format" file named by its file name
// without ".format". The shop's file wins over a shipped one of the same name.

#include <string>
#include <system_error>
#include <vector>

#include "table_format.h"

namespace brimtal {

struct CatalogFormat {
  std::string id;    // the file name without ".format", as the preferences name it
  std::string path;  // UTF-8
  FormatParse parse;
  std::error_code readError;  // why the file could not be read (its problem: kUnreadable)
};

// The formats in these folders (UTF-8; missing ones are skipped), later folders over
// earlier ones, sorted by id. A file that cannot be read, or is broken, is listed with its
// problem, so that Settings and the refusal can name it.
std::vector<CatalogFormat> LoadTableFormats(const std::vector<std::string>& folders);

// Until the shop chooses one: the plain CSV.
inline constexpr char kDefaultTableFormat[] = "csv";

}  // namespace brimtal
