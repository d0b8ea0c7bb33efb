#include "error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>

namespace brimtal {

void ShowErrorBox(QWidget* parent, const QString& message) {
  // Also on the standard error, where a shop's IT finds it after the box is gone.
  std::fprintf(stderr, "Brimtal: %s\n", message.toUtf8().constData());
  std::fflush(stderr);
  QMessageBox::critical(parent, QStringLiteral("Brimtal"), message);
}

void ShowCurrentException(QWidget* parent) {
  QString message;  // a thrown value that is no standard exception has no message
  try {
    throw;
  } catch (const std::exception& e) {
    message = QString::fromLocal8Bit(e.what());
  } catch (...) {
  }
  try {
    ShowErrorBox(parent, message);
  } catch (...) {
    // Nothing may escape into the event loop, not even from the box itself.
  }
}

}  // namespace brimtal
