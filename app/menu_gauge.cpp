// The gauge on a serial port in the window: connected as the session's choice says, its
// lines handed to the measuring panel, its state shown there, Read and F2 to ask it.

#include <QShortcut>

#include "error_box.h"
#include "gauge/gauge_link.h"
#include "gauge_serial/serial_gauge_link.h"
#include "measuring_panel.h"
#include "menu.h"
#include "qt_text.h"

namespace brimtal {

void TWmenu::MakeGaugeControls() {
  gauge_ = environment_.makeGaugeLink ? environment_.makeGaugeLink()
                                      : std::make_unique<SerialGaugeLink>();
  gauge_->onLine = [this](const GaugeLine& line) {
    Guarded(this, [this, &line] { pnMeasuring->TakeGaugeLine(line); });
  };
  gauge_->onState = [this](GaugeState) { Guarded(this, [this] { ShowGaugeState(); }); };
  pnMeasuring->onGaugeRequest = [this] { Guarded(this, [this] { btReadClick(); }); };
  // F2, from any field, and from a foot switch that types it.
  const QKeySequence read(Qt::Key_F2);
  shortcuts_.push_back(read);
  connect(new QShortcut(read, this), &QShortcut::activated, this,
          [this] { Guarded(this, [this] { btReadClick(); }); });
}

void TWmenu::StartGauge() {
  gaugeChoice_ = session_.Shop().Gauge();
  gaugeProfileMissing_ = false;
  gaugeCanRequest_ = false;
  if (gaugeChoice_.port.empty()) {
    gauge_->Disconnect();
  } else if (const GaugeProfileChoice profile = session_.GaugeProfileById(gaugeChoice_.profile);
             !profile.profile) {
    gauge_->Disconnect();
    gaugeProfileMissing_ = true;
  } else {
    gaugeCanRequest_ = !profile.profile->request.empty();
    gauge_->Connect(gaugeChoice_.port, *profile.profile);
  }
  ShowGaugeState();
}

void TWmenu::ShowGaugeState() {
  if (!gauge_) return;
  std::string status = session_.GaugeStatus(gauge_->state(), gauge_->port(), gaugeChoice_.profile);
  if (gaugeProfileMissing_) {
    status = session_.GaugeStatus(GaugeState::kNoProfile, gaugeChoice_.port, gaugeChoice_.profile) +
             ": " + session_.GaugeProfileById(gaugeChoice_.profile).problem;
  }
  pnMeasuring->ShowGaugeState(FromCp1250(status), QString::fromStdString(gaugeChoice_.port),
                              gaugeCanRequest_);
}

void TWmenu::btReadClick() {
  if (traceHandler) traceHandler("btReadClick", this);
  gauge_->Request();
}

}  // namespace brimtal
