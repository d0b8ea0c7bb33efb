#pragma once
// The gauges this PC knows: profiles are "*.gauge" files shipped beside the program (or in
// its installed data folder) and added by the shop in a "gauges" folder beside the
// settings; and the gauge's state and lines in the session's words.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/gauge_state.h"
#include "gauge/line_decoder.h"
#include "gauge/profile_catalog.h"
#include "program_settings.h"
#include "session_paths.h"
#include "shop_preferences.h"

namespace brimtal {

// A profile ready to use, or why there is none (Windows-1250).
struct GaugeProfileChoice {
  std::optional<GaugeProfile> profile;
  std::string problem;
};

class GaugeCatalog {
 public:
  // shop: the units a line's reading is shown in.
  GaugeCatalog(const SessionPaths& paths, const ProgramSettings& settings,
               const ShopPreferences& shop)
      : paths_(paths), settings_(settings), shop_(shop) {}

  std::vector<std::string> ProfileFolders() const;
  std::vector<CatalogProfile> Profiles() const;
  GaugeProfileChoice ProfileById(const std::string& id) const;
  // Windows-1250: the gauge's state for the panel, and a line as the settings' Test shows it:
  // its millimetres as the reading table shows them, in the units chosen.
  std::string StatusText(GaugeState state, std::string_view port, std::string_view profile) const;
  std::string LineText(const GaugeLine& line) const;

 private:
  const SessionPaths& paths_;
  const ProgramSettings& settings_;
  const ShopPreferences& shop_;
};

}  // namespace brimtal
