#pragma once
// The gauge as the shop chose it, from the window's start to its close: connected with its
// profile, left unconnected without a port, or refused for a profile that is missing or
// broken; and what the panel says about it. The window only shows what this decides.

#include <string>

#include "gauge/gauge_link.h"
#include "shop_preferences.h"

namespace brimtal {

class Session;

// What the gauge bar shows.
struct GaugeBarTexts {
  std::string status;       // Windows-1250
  std::string port;         // UTF-8, as chosen
  bool canRequest = false;  // the profile asks for readings: Read and F2 do something
};

class GaugeConnection {
 public:
  // Both outlive it.
  GaugeConnection(const Session& session, GaugeLink& link) : session_(session), link_(link) {}

  // (Re)connects as the preferences say now: at the start and after the settings dialog.
  void Start();
  GaugeBarTexts Bar() const;
  // Whether the preferences name another port or profile than the one started.
  bool ChoiceChanged() const;
  // Read or F2: asks for a reading where the profile can.
  void Request() { link_.Request(); }

 private:
  const Session& session_;
  GaugeLink& link_;
  GaugeChoice choice_;
  bool profileMissing_ = false;
  bool canRequest_ = false;
};

}  // namespace brimtal
