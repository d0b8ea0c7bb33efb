#include "gauge_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "shop_look.h"

namespace brimtal {

GaugeBar::GaugeBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnGauge"));
  lbGauge = new QLabel(this);
  lbGauge->setObjectName(QStringLiteral("lbGauge"));
  lbGauge->setFont(ShopFont(16));
  lbGauge->setWordWrap(true);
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
  hide();
}

void GaugeBar::Show(const QString& status, bool canRequest) {
  hasGauge_ = !status.isEmpty();
  lbGauge->setText(status);
  btRead->setVisible(canRequest);
}

}  // namespace brimtal
