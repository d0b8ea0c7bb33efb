// The gauge on a serial port in the window: its lines handed to the measuring panel, its
// state shown there, Read and F2 to ask it. Whether and how it connects is decided by
// GaugeConnection.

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
  gaugeConnection_ = std::make_unique<GaugeConnection>(session_, *gauge_);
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
  gaugeConnection_->Start();
  ShowGaugeState();
}

void TWmenu::ShowGaugeState() {
  if (!gaugeConnection_) return;
  const GaugeBarTexts bar = gaugeConnection_->Bar();
  pnMeasuring->ShowGaugeState(FromCp1250(bar.status), QString::fromStdString(bar.port),
                              bar.canRequest);
}

void TWmenu::btReadClick() {
  if (traceHandler) traceHandler("btReadClick", this);
  gaugeConnection_->Request();
}

}  // namespace brimtal
