/*
 * Converts between QString and Windows-1250 bytes, passing through UTF-8 both ways; sizes are
 * handed over explicitly, so the UTF-8 step does not stop at a zero byte.
 */
#include "qt_text.h"

#include "texts/cp1250.h"

namespace brimtal {

QString FromCp1250(std::string_view bytes) {
  const std::string utf8 = Cp1250ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp1250(const QString& text) {
  const std::string utf8 = ToUtf8(text);
  return Utf8ToCp1250(utf8);
}

std::string ToUtf8(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace brimtal
