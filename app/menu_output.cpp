// The handlers of the protocol's other forms: the PDF beside the text protocol and the
// print preview. Both paint the same pages from the session's sheet.

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "error_box.h"
#include "menu.h"
#include "print/print_module.h"
#include "protocol_document.h"
#include "qt_text.h"
#include "session/library_texts.h"
#include "session/session.h"

namespace brimtal {
namespace {

QString Now() {
  // The same digits in every locale, like every number of the protocol.
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

void TWmenu::btPdfClick() {
  if (traceHandler) traceHandler("btPdfClick", btPdf);
  if (RefuseDocument()) return;
  const ProtocolDocument document{session_.Measuring().Sheet(), Now()};
  const WriteOutcome result =
      session_.Docs().WritePdf(ToUtf8(edCSV->text()), [&document] { return RenderPdf(document); });
  if (result.path) edCSV->setText(FromCp1250(*result.path));
  SetCaption(lbCSVpost, FromCp1250(result.pathMessage));
  for (const std::string& status : result.statuses) SetStatus(FromCp1250(status));
}

void TWmenu::btPrintClick() {
  if (traceHandler) traceHandler("btPrintClick", btPrint);
  if (RefuseDocument()) return;
  const ProtocolDocument document{session_.Measuring().Sheet(), Now()};
  std::string why;
  const bool shown = ShowPrintPreviewOnDemand(
      this, [&document](QPagedPaintDevice& target) { PaintProtocolDocument(target, document); },
      why);
  if (!shown) {
    ShowErrorBox(this,
                 FromCp1250(FeatureUnavailableText(txPrintUnavailable, why, session_.language())));
  }
}

}  // namespace brimtal
