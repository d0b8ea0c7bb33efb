#pragma once

#include <cstddef>
#include <string>
#include <system_error>

namespace brimtal {

// Reads at most maxBytes from the start of a regular file into bytes. Anything else at
// the path is an error and is never waited on: a directory is errc::is_a_directory, a
// FIFO, socket or device errc::invalid_argument.
std::error_code ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes);

}  // namespace brimtal
