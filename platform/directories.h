#pragma once

#include <string>
#include <system_error>

namespace brimtal {

// Whether path names an existing directory.
bool DirectoryExists(const std::string& path);

// Creates the directory and every missing one above it. No error when it exists
// afterwards; otherwise why it could not be made.
std::error_code ForceDirectories(const std::string& path);

}  // namespace brimtal
