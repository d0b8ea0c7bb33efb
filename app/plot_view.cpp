#include "plot_view.h"

#include <QPainter>

#include "geometry/crown_formulas.h"
#include "qt_text.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {

PlotData MakePlotData(const Session& session) {
  PlotData data;
  const CrownState& crown = session.crown();
  if (crown.OkL != 1 || crown.OkV != 1) return data;
  data.halfLength = crown.ValL * 500;
  data.valR = CrownDiameter(crown.ValL, crown.ValV);
  data.points = session.points();
  data.readings = session.measurements().readings;
  data.tolerance = session.measurements().tolerance;
  data.fit = session.evaluation().fit;
  const std::uint32_t language = session.language();
  const auto text = [language](TextId id) { return FromCp1250(TextTable(id, language)); };
  data.texts = {text(txPlotX),        text(txPlotY),         text(txPlotExaggeration),
                text(txLegendTarget), text(txLegendBand),    text(txLegendWithin),
                text(txLegendOut),    text(txLegendReading), text(txLegendFit)};
  return data;
}

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  repaint_.setSingleShot(true);
  repaint_.setInterval(kGatherMilliseconds);
  connect(&repaint_, &QTimer::timeout, this, [this] { update(); });
}

void PlotView::Show(PlotData data) {
  data_ = std::move(data);
  if (!repaint_.isActive()) repaint_.start();
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (data_.halfLength > 0) CrownPlot(data_, QRectF(rect())).Paint(painter);
}

}  // namespace brimtal
