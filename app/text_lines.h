#pragma once
// A text in lines no wider than a chart gives it, broken between words: a chart's words
// are never cut where a line more would hold them.

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace brimtal {

// At most `most` lines (0 for any number); a word wider than width, and the last line
// where the text needs more, are elided.
QStringList WrappedLines(const QString& text, const QFontMetricsF& metrics, double width,
                         int most = 0);

}  // namespace brimtal
