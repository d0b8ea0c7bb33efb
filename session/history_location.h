#pragma once
// Where the PC's history lies. Beside the settings where they lie beside the program (the
// portable use); for an installed program, in the user's local data folder, because the
// settings' folder may roam (%APPDATA% is often redirected to a file share, where SQLite's
// write-ahead log does not work). A history left in the settings' folder by an earlier
// Brimtal is moved there once, losing nothing.

#include <functional>
#include <memory>
#include <string>

#include "history/history_store.h"

namespace brimtal {

inline constexpr const char* kHistoryFileName = "brimtal-history.sqlite";

struct HistoryLocation {
  std::string path;        // where the history is kept
  std::string formerPath;  // where an earlier Brimtal kept it; "" when that is path
};

HistoryLocation LocateHistory(const std::string& settingsPath);

// Makes the history's folder where it is not the settings', and moves a history found at
// the former path to the new one, when the new one has none: a
// consistent copy made by the history's own library (its write-ahead log included) under
// a temporary name, renamed into place, and only then the former files removed. A kill at
// any moment leaves the former history whole, or the new one. Where the move cannot be
// made (another program holds the former history, a full disk), nothing is moved and the
// former path is where the history is to be used this time. Returns the path to open.
std::string PlaceHistory(
    const HistoryLocation& location,
    const std::function<std::unique_ptr<LocalHistory>(const std::string& path)>& open);

}  // namespace brimtal
