/*
 * Builds a wrapping label whose horizontal policy is Ignored, so a layout disregards its width
 * hint; the parent owns it.
 */
#include "data_label.h"

#include <QLabel>

namespace brimtal {

QLabel* DataLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  QSizePolicy policy = label->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  label->setSizePolicy(policy);
  return label;
}

}  // namespace brimtal
