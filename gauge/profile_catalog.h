#pragma once
// The gauge profiles Brimtal knows: those shipped beside the program and those the shop
// adds beside its settings, each a "*.gauge" file named by its file name without ".gauge".
// The shop's file wins over a shipped one of the same name.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "gauge_profile.h"

namespace brimtal {

struct CatalogProfile {
  std::string id;    // the file name without ".gauge", as the preferences name it
  std::string path;  // UTF-8
  ProfileParse parse;
  std::error_code readError;  // why the file could not be read (its problem: kUnreadable)
};

// The profiles in these folders (UTF-8; missing ones are skipped), later folders over
// earlier ones, sorted by id. A file that cannot be read is listed with its problem.
std::vector<CatalogProfile> LoadGaugeProfiles(const std::vector<std::string>& folders);

// A profile's name that stands in these folders for no file (a folder, a FIFO, a device or
// a link to one), where the catalog lists none: the path (UTF-8) of the one in the latest
// folder, and what it is in ReadFileStart's words (errc::is_a_directory,
// errc::invalid_argument), or why it could not be looked at.
struct UnlistedProfile {
  std::string path;
  std::error_code error;
};
std::optional<UnlistedProfile> FindUnlistedProfile(const std::vector<std::string>& folders,
                                                   std::string_view id);

inline constexpr char kGaugeProfileExtension[] = ".gauge";
// Until the shop chooses one: a plain number a line, what most gauges send.
inline constexpr char kDefaultGaugeProfile[] = "plain";

}  // namespace brimtal
