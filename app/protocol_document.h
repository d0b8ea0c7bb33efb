#pragma once
// The protocol as printed pages: a title, the date and time, every input and derived
// value, the plot as vector graphics, the tolerance and verdict, the reading table
// (continued over as many pages as it needs, its heading repeated) and signature lines.
// The print preview and the PDF paint these same pages.

#include <QString>
#include <QStringList>
#include <vector>

#include "crown_plot.h"

class QPagedPaintDevice;

namespace brimtal {

class Session;

struct ProtocolDocument {
  QString title, dateLabel, dateTime, inputsLabel;
  std::vector<std::pair<QString, QString>> values;  // caption, value with unit
  QStringList summary;                              // tolerance, deviation, crown, verdict
  QStringList headings;                             // the table's eight columns
  std::vector<QStringList> rows;                    // eight cells each
  std::vector<std::array<int, 2>> marks;            // 0 none, 1 within, -1 out
  QString operatorLabel, inspectorLabel, pageLabel;
  PlotData plot;
};

// Everything the pages show, in the session's language, at this moment.
ProtocolDocument MakeProtocolDocument(const Session& session, const QString& dateTime);

// How many pages the document takes, and which rows start each page.
std::vector<std::size_t> PageStarts(std::size_t rows);

void PaintProtocolDocument(QPagedPaintDevice& device, const ProtocolDocument& document);

}  // namespace brimtal
