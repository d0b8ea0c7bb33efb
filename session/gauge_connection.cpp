/*
 * Start copies the shop's choice and connects or disconnects the link by it. Bar and ChoiceChanged
 * work from that copy, so a changed preference takes effect only when Start runs again.
 */
#include "gauge_connection.h"

#include "session.h"

namespace brimtal {

void GaugeConnection::Start() {
  choice_ = session_.Shop().Gauge();
  // Cleared before the early returns, so that nothing from an earlier start shows in Bar.
  profileMissing_ = false;
  canRequest_ = false;
  if (choice_.port.empty()) {
    link_.Disconnect();
    return;
  }
  const GaugeProfileChoice profile = session_.Gauges().ProfileById(choice_.profile);
  if (!profile.profile) {
    // A port without its profile would read lines it cannot decode: not opened at all.
    link_.Disconnect();
    profileMissing_ = true;
    return;
  }
  canRequest_ = !profile.profile->request.empty();
  link_.Connect(choice_.port, *profile.profile);
}

bool GaugeConnection::ChoiceChanged() const {
  return session_.Shop().Gauge() != choice_;
}

GaugeBarTexts GaugeConnection::Bar() const {
  GaugeBarTexts bar{session_.Gauges().StatusText(link_.state(), link_.port(), choice_.profile),
                    choice_.port, canRequest_};
  if (profileMissing_) {
    // The problem is looked up at each call, so its text follows the language.
    bar.status =
        session_.Gauges().StatusText(GaugeState::kNoProfile, choice_.port, choice_.profile) + ": " +
        session_.Gauges().ProfileById(choice_.profile).problem;
  }
  return bar;
}

}  // namespace brimtal
