#include "qt_text.h"

#include <QFile>

#include "texts/cp1250.h"

namespace brimtal {

QString FromCp1250(std::string_view bytes) {
  const std::string utf8 = Cp1250ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp1250(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1250(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString FromPathBytes(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToPathBytes(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

}  // namespace brimtal
