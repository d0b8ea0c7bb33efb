#pragma once
// Paths as text: what separates directories, and cutting a path to a length.

#include <cstddef>
#include <string>
#include <string_view>

namespace brimtal {

// Whether c separates directories in a path ('/' here; '\' and '/' on Windows).
bool IsPathSeparator(char c);
// The separator this system writes: '/', or '\' on Windows.
char PathSeparator();

// The folder part of a path: "." for a bare name, the root for a name in it.
std::string FolderOf(std::string_view path);

// The longest prefix of path of at most maxBytes that does not end inside a multi-byte
// character of the path's encoding.
std::string_view CutPath(std::string_view path, std::size_t maxBytes);

}  // namespace brimtal
