/*
 * Shows a gauge's status on one line beside a Read button. Show gives the label the whole status,
 * and paintEvent shortens it to the width of the moment, so a resize needs no new text. The bar
 * starts hidden, and Show records whether there is a gauge without changing the bar's own
 * visibility.
 */
#include "gauge_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "shop_look.h"

namespace brimtal {

OneLineLabel::OneLineLabel(QWidget* parent) : QLabel(parent) {
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize OneLineLabel::minimumSizeHint() const {
  // A minimum width of 0 lets the layout squeeze the label below its text's width; the height
  // still comes from the font.
  return {0, QLabel::minimumSizeHint().height()};
}

QString GaugeLineShown(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  // "Gauge <port> (<profile>): <state>": the names give way, the state never does.
  const qsizetype split = text.indexOf(QStringLiteral(": "));
  if (split < 0) return metrics.elidedText(text, Qt::ElideRight, width);
  const QString state = text.mid(split);
  // With width 200 and ": connected" 70 wide, the names get 130 and are cut there, and the state
  // is put back whole.
  const int names = width - metrics.horizontalAdvance(state);
  // Not even an ellipsis fits beside the state: the names and the ": " are dropped, and the state
  // alone is cut to the width.
  if (names < metrics.horizontalAdvance(QStringLiteral("\u2026"))) {
    return metrics.elidedText(text.mid(split + 2), Qt::ElideRight, width);
  }
  return metrics.elidedText(text.left(split), Qt::ElideRight, names) + state;
}

void OneLineLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect room = contentsRect();
  const QString shown = GaugeLineShown(text(), fontMetrics(), room.width());
  style()->drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                        shown, foregroundRole());
}

GaugeBar::GaugeBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnGauge"));
  lbGauge = new OneLineLabel(this);
  lbGauge->setObjectName(QStringLiteral("lbGauge"));
  lbGauge->setFont(ShopFont(16));
  btRead = new QPushButton(this);
  btRead->setObjectName(QStringLiteral("btRead"));
  btRead->setFont(ShopFont(16));
  // Pressed with the mouse, F2 or a foot switch that types F2; never a stop on the way
  // from field to field.
  btRead->setFocusPolicy(Qt::NoFocus);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(lbGauge, 1);
  row->addWidget(btRead);
  // onRead is looked up at each click, so it may be set after construction; while it is empty a
  // click does nothing.
  connect(btRead, &QPushButton::clicked, this, [this] {
    if (onRead) onRead();
  });
  hide();
}

QWidget* GaugeBar::ReadCaptionControl() const {
  return btRead;
}

void GaugeBar::Show(const QString& status, const QString& port, bool canRequest) {
  hasGauge_ = !status.isEmpty();
  lbGauge->setText(status);
  lbGauge->setToolTip(hasGauge_ ? status + QLatin1Char('\n') + port : QString());
  btRead->setVisible(canRequest);
}

}  // namespace brimtal
