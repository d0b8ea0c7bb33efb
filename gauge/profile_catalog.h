#pragma once
// The gauge profiles Brimtal knows: those shipped beside the program and those the shop
// adds beside its settings, each a "*.gauge" file named by its file name without ".gauge".
// The shop's file wins over a shipped one of the same name.

#include <string>
#include <vector>

#include "gauge_profile.h"

namespace brimtal {

struct CatalogProfile {
  std::string id;    // the file name without ".gauge", as the preferences name it
  std::string path;  // UTF-8
  ProfileParse parse;
};

// The profiles in these folders (UTF-8; missing ones are skipped), later folders over
// earlier ones, sorted by id. A file that cannot be read is listed with its problem.
std::vector<CatalogProfile> LoadGaugeProfiles(const std::vector<std::string>& folders);

inline constexpr char kGaugeProfileExtension[] = ".gauge";
// Until the shop chooses one: a plain number a line, what most gauges send.
inline constexpr char kDefaultGaugeProfile[] = "plain";

}  // namespace brimtal
