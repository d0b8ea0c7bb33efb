/*
 * Takes either slash as a separator but gives the backslash.
 */
#include "platform/path_text.h"

namespace brimtal {

bool IsPathSeparator(char c) {
  return c == '\\' || c == '/';
}

char PathSeparator() {
  return '\\';
}

}  // namespace brimtal
