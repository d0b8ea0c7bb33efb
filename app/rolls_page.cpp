/*
 * Shows the session's overview of rolls in a table and writes the same list to a CSV or PDF file.
 * The page keeps no rolls of its own: Refresh and the months field pass their requests to
 * session_.Rolls(), and the callback given to OnChanged runs Show, which fills the labels and the
 * table from the overview's view. Both exports ask for a file through ChooseFile, take that view
 * and put the outcome's text in the problem label. The session is held by reference and must
 * outlive the page.
 */
#include "rolls_page.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "cell_table_model.h"
#include "data_label.h"
#include "error_box.h"
#include "file_dialog.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "rolls_document.h"
#include "session/history_texts.h"
#include "session/session.h"
#include "shop_look.h"
#include "texts/text_table.h"

namespace brimtal {

RollsPage::RollsPage(Session& session, FileDialog& fileDialog, QWidget* parent)
    : QWidget(parent), session_(session), fileDialog_(fileDialog) {
  setObjectName(QStringLiteral("pgRolls"));
  // Made in the order they are drawn, which is the order Tab takes.
  dueLabel_ = new QLabel(this);
  months_ = new QSpinBox(this);
  months_->setObjectName(QStringLiteral("sbDueMonths"));
  months_->setRange(1, 120);
  // The range comes first, because a spin box starts with a maximum of 99 and would cut 110 down
  // to it. The value is set before valueChanged is connected, so filling the field does not call
  // SetDueMonths.
  months_->setValue(session_.Rolls().dueMonths());
  dueLabel_->setBuddy(months_);
  csv_ = new QPushButton(this);
  csv_->setObjectName(QStringLiteral("btRollsCsv"));
  csv_->setAutoDefault(false);
  pdf_ = new QPushButton(this);
  pdf_->setObjectName(QStringLiteral("btRollsPdf"));
  pdf_->setAutoDefault(false);
  scope_ = new QLabel(this);
  scope_->setObjectName(QStringLiteral("lbRollsScope"));
  summary_ = DataLabel(this, "lbRollsSummary");
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("tbRolls"));
  rows_ = new CellTableModel(5, table_);
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setTabKeyNavigation(false);  // Tab leaves the table; arrows move in it
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  problem_ = DataLabel(this, "lbRollsProblem");
  SetTextColour(problem_, Qt::red);

  auto* choice = new QHBoxLayout;
  choice->addWidget(dueLabel_);
  choice->addWidget(months_);
  choice->addStretch(1);
  choice->addWidget(csv_);
  choice->addWidget(pdf_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(scope_);
  layout->addWidget(summary_);
  layout->addWidget(table_, 1);
  layout->addWidget(problem_);
  connect(months_, &QSpinBox::valueChanged, this,
          [this](int months) { Guarded(this, [&] { session_.Rolls().SetDueMonths(months); }); });
  connect(csv_, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ExportCsv(); }); });
  connect(pdf_, &QPushButton::clicked, this, [this] { Guarded(this, [this] { WritePdf(); }); });
  session_.Rolls().OnChanged([this] { Guarded(this, [this] { Show(); }); });
  // Last, because it needs the labels and buttons made and calls Reword on the overview, whose
  // callback is in place by now.
  ApplyTexts();
}

// The callback holds a pointer to this page, so an empty one is handed over before the page goes;
// otherwise a later change could run Show on a destroyed widget.
RollsPage::~RollsPage() {
  session_.Rolls().OnChanged({});
}

void RollsPage::Refresh() {
  // The time is in whole seconds since 1970, UTC. Nothing is drawn here: the table is filled when
  // the callback runs Show.
  session_.Rolls().Read(QDateTime::currentSecsSinceEpoch());
}

void RollsPage::ApplyTexts() {
  const Language language = session_.language();
  const auto text = [language](TextId id) { return FromCp1250(TextTable(id, language)); };
  dueLabel_->setText(text(txDueWithinLabel));
  csv_->setText(text(txExportCsv));
  pdf_->setText(text(txPdf));
  // The headings and the summary are part of the overview's view, so their words are the
  // overview's to change; only the fixed labels are set above.
  session_.Rolls().Reword();
}

void RollsPage::Show() {
  const RollsOverview& rolls = session_.Rolls();
  const Language language = session_.language();
  problem_->setText(FromCp1250(HistoryProblemText(rolls.result(), language)));
  const RollsView& v = rolls.view();
  QStringList headings;
  for (const std::string& h : v.headings) headings << FromCp1250(h);
  rows_->SetHeadings(headings);
  // Without an answer only the problem text and the headings are renewed; the scope, the summary
  // and the rows stay as they were.
  if (!rolls.answered()) return;
  // Three cases: the shop's server answered; a server is set but the answer did not come from it;
  // no server is set. WritePdf prints the chosen text as the document's source.
  const TextId scope = rolls.fromServer()               ? txHistoryShopServer
                       : session_.Server().configured() ? txHistoryServerAway
                                                        : txHistoryLocalOnly;
  scope_->setText(FromCp1250(TextTable(scope, language)));
  summary_->setText(FromCp1250(v.summary));
  std::vector<TableRow> rows;
  for (const RollRow& r : v.rows) {
    const std::string cells[] = {r.rollId, r.diameter, r.scrapDiameter, r.grindsLeft, r.forecast};
    TableRow row = RowOf(cells);
    for (int c = 1; c <= 3; ++c) row[c].alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Due: to be ordered now; below scrap already: red.
    if (r.due) {
      // Only the forecast cell is coloured, and belowScrap counts only in a row that is due.
      row[4].background = QBrush(r.belowScrap ? QColor(255, 200, 200) : QColor(255, 230, 170));
    }
    rows.push_back(std::move(row));
  }
  rows_->SetRows(std::move(rows));
}

std::optional<QString> RollsPage::ChooseFile(const QString& title, const QString& name,
                                             const QString& filter) {
  FileDialogRequest request;
  request.title = title;
  request.proposedName = name;
  request.filters = {filter};
  request.language = QtLanguageCode(session_.language());
  // An empty result means no file was chosen, and both exports then stop, leaving the problem
  // label as it was.
  return fileDialog_.Run(this, request);
}

void RollsPage::ExportCsv() {
  const Language language = session_.language();
  const std::optional<QString> chosen =
      ChooseFile(FromCp1250(TextTable(txExportCsv, language)), QStringLiteral("rolls.csv"),
                 QStringLiteral("CSV (*.csv)"));
  if (!chosen) return;
  // The view is read after the dialog has closed, so the file holds the rolls as they are then,
  // not as they were when the button was pressed. The returned text replaces whatever the problem
  // label said before.
  problem_->setText(FromCp1250(session_.Docs().WriteDocumentProblem(
      ToUtf8(*chosen), RollsCsv(session_.Rolls().view(), language))));
}

void RollsPage::WritePdf() {
  const Language language = session_.language();
  const std::optional<QString> chosen =
      ChooseFile(FromCp1250(TextTable(txPdf, language)), QStringLiteral("rolls.pdf"),
                 QStringLiteral("PDF (*.pdf)"));
  if (!chosen) return;
  // The source is taken from the scope label, so the PDF names the history just as the page last
  // showed it. The time is local and is that of the writing, after the file was chosen.
  const RollsDocument document{
      session_.Rolls().view(), scope_->text(),
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), language};
  problem_->setText(
      FromCp1250(session_.Docs().WriteDocumentProblem(ToUtf8(*chosen), RenderRollsPdf(document))));
}

}  // namespace brimtal
