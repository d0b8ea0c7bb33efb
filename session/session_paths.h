#pragma once
// Where the session's own files are: found when it starts, read by every room after.

#include <string>

namespace brimtal {

struct SessionPaths {
  std::string executable;      // the program itself, never to be written over
  std::string settings;        // where the settings are saved
  std::string loadedSettings;  // where they were read from, when that is elsewhere
};

}  // namespace brimtal
