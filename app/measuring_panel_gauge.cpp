// The measuring panel's part in the gauge on a serial port: the session places each
// reading; the panel shows it and moves on as a typed reading with Enter does.

#include <QLabel>
#include <QPushButton>

#include "gauge_bar.h"
#include "measuring_panel.h"
#include "qt_text.h"
#include "reading_table.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {

void MeasuringPanel::MakeGaugeBar() {
  gaugeBar = new GaugeBar(this);
  gaugeBar->onRead = [this] {
    if (onGaugeRequest) onGaugeRequest();
  };
}

void MeasuringPanel::ShowGaugeState(const QString& status, const QString& port, bool canRequest) {
  // A gauge's state shows from the start, so that a wrong port shows before the first
  // reading is due. The bar keeps nothing of its own: with no gauge it is never made, or
  // hidden once it is.
  if (gaugeBar == nullptr && !status.isEmpty()) EnsureBuilt();
  if (gaugeBar == nullptr) return;
  gaugeBar->Show(status, port, canRequest);
  UpdateVisibility();
}

void MeasuringPanel::TakeGaugeLine(const GaugeLine& line) {
  std::optional<ReadingCell> cell;
  if (tbReadings != nullptr && session_.Inputs().CalculateOffered()) {
    cell = tbReadings->CurrentReadingCell();
  }
  const GaugeReading reading = session_.Measuring().TakeGaugeReading(cell, line);
  // Only a reading taken replaces what the operator is typing; a refused one leaves it.
  if (reading.taken) tbReadings->AbandonTyping();
  if (lbReadingsPost != nullptr) lbReadingsPost->setText(FromCp1250(reading.message));
  if (onStateChanged) onStateChanged();
  if (!reading.taken) return;
  ShowReadingChange(static_cast<int>(reading.cell.point));
  tbReadings->GoTo(reading.next);
  if (!reading.next && onPastLast) onPastLast();
}

}  // namespace brimtal
