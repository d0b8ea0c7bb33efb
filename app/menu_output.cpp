// The handlers of the protocol's other forms: the plot in the window, the PDF beside the
// text protocol, and the print preview. All paint the same pages and the same plot.

#include <QBuffer>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include "menu.h"
#include "plot_view.h"
#include "protocol_document.h"
#include "qt_text.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

QString Now() {
  // The same digits in every locale, like every number of the protocol.
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

void TWmenu::ShowPlot() {
  PlotData data = MakePlotData(session_);
  if (data.halfLength <= 0 && pvCrown == nullptr) return;  // made when first needed
  if (pvCrown == nullptr) {
    pvCrown = new PlotView(this);
    pvCrown->setObjectName(QStringLiteral("pvCrown"));
    pvCrown->setGeometry(10, 650, 1640, 265);
    pvCrown->setFont(font());
  }
  pvCrown->setVisible(data.halfLength > 0);
  pvCrown->Show(std::move(data));
}

void TWmenu::btPdfClick() {
  if (traceHandler) traceHandler("btPdfClick", btPdf);
  const ProtocolDocument document = MakeProtocolDocument(session_, Now());
  const Calculation result = session_.WritePdf(ToUtf8(edCSV->text()), [&document] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      writer.setResolution(600);
      writer.setTitle(document.title);
      writer.setCreator(QStringLiteral("Brimtal"));
      PaintProtocolDocument(writer, document);
    }
    return bytes.toStdString();
  });
  if (result.path) edCSV->setText(FromCp1250(*result.path));
  SetCaption(lbCSVpost, FromCp1250(result.pathMessage));
  for (const std::string& status : result.statuses) SetStatus(FromCp1250(status));
}

void TWmenu::btPrintClick() {
  if (traceHandler) traceHandler("btPrintClick", btPrint);
  const ProtocolDocument document = MakeProtocolDocument(session_, Now());
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName(QStringLiteral("printPreview"));
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [&document](QPrinter* target) { PaintProtocolDocument(*target, document); });
  preview.exec();
}

}  // namespace brimtal
