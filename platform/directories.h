#pragma once

#include <string>
#include <system_error>

namespace brimtal {

// Whether path names an existing directory.
bool DirectoryExists(const std::string& path);

// Why path is no folder to write into: nothing where it is one; errc::not_a_directory
// where something else stands there; errc::no_such_file_or_directory where nothing does
// (a path under a file included); otherwise the system's reason.
std::error_code FolderProblem(const std::string& path);

// Creates the directory and every missing one above it. No error when it exists
// afterwards; otherwise why it could not be made.
std::error_code ForceDirectories(const std::string& path);

}  // namespace brimtal
