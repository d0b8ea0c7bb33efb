#pragma once
// The data files the shop can add without a new build (gauge profiles, correction formats):
// each "*<extension>" file in a list of folders, named by its file name without the
// extension. Shipped folders come first, the shop's own last, and a later folder's file
// wins over an earlier one's of the same name.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brimtal {

// A UTF-8 path as the file system takes it, and back: the same on Linux and Windows.
std::filesystem::path PathOfUtf8(const std::string& text);
std::string Utf8OfPath(const std::filesystem::path& path);

struct DataFile {
  std::string id;    // the file name without its extension
  std::string path;  // UTF-8
};

// The plain files (or links to them) in these folders (UTF-8; missing ones are skipped),
// sorted by id.
std::vector<DataFile> ListDataFiles(const std::vector<std::string>& folders,
                                    std::string_view extension);

}  // namespace brimtal
