/*
 * Fills lines greedily: a word joins the last line if it fits there, and otherwise opens a new
 * one.
 */
#include "text_lines.h"

namespace brimtal {

QStringList WrappedLines(const QString& text, const QFontMetricsF& metrics, double width,
                         int most) {
  QStringList lines;
  // Runs of spaces count as one, and an empty text gives no lines.
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString joined = lines.isEmpty() ? words[i] : lines.back() + QLatin1Char(' ') + words[i];
    if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= width) {
      lines.back() = joined;
    } else if (most > 0 && lines.size() == most) {
      // No line left: the rest goes on the last one, elided.
      QString rest = lines.back();
      // With most = 2, the third line's first word and all after it join line two.
      for (qsizetype j = i; j < words.size(); ++j) rest += QLatin1Char(' ') + words[j];
      lines.back() = metrics.elidedText(rest, Qt::ElideRight, width);
      break;
    } else {
      lines << metrics.elidedText(words[i], Qt::ElideRight, width);
    }
  }
  return lines;
}

}  // namespace brimtal
