// The handlers of the protocol's other forms: the PDF beside the text protocol and the
// print preview, both painted from the session's sheet; and the next pass's correction
// table for the grinder's control.

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "error_box.h"
#include "file_dialog.h"
#include "menu.h"
#include "print/print_module.h"
#include "protocol_document.h"
#include "qt_text.h"
#include "qt_translation.h"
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

void TWmenu::btCorrectionClick() {
  if (traceHandler) traceHandler("btCorrectionClick", btCorrection);
  if (RefuseDocument()) return;
  const GrinderCorrection& correction = session_.Correction();
  const CorrectionFile file = correction.Make(QDateTime::currentSecsSinceEpoch());
  if (!correction.Folder().empty() || !file.ok()) {
    // The grinder's folder takes it as it is; a refusal is said without asking for a file.
    SetStatus(FromCp1250(correction.WriteIntoFolder(file).status));
    return;
  }
  FileDialogRequest request;
  request.title = Text(txCorrectionSaveTitle);
  request.proposedName = QString::fromStdString(file.fileName);
  request.filters = {QString::fromStdString(file.formatName + " (*" + file.extension + ")"),
                     Text(txAllFiles) + QStringLiteral(" (*)")};
  request.language = QtLanguageCode(session_.language());
  const std::optional<QString> chosen = environment_.fileDialog->Run(this, request);
  if (!chosen) return;
  const std::string path = ToUtf8(*chosen);
  SetStatus(FromCp1250(
      correction.Written(file, path, session_.Docs().WriteDocumentProblem(path, file.bytes))));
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
