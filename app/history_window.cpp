#include "history_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "capability_page.h"
#include "cell_table_model.h"
#include "data_label.h"
#include "error_box.h"
#include "file_dialog.h"
#include "history_plot.h"
#include "history_read.h"
#include "platform/classic_locale.h"
#include "protocol_document.h"
#include "qdas/dfq_file.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "roll_list.h"
#include "rolls_page.h"
#include "session/diameter_entry.h"
#include "session/grind_sheet.h"
#include "session/history_texts.h"
#include "session/qdas_export.h"
#include "session/session.h"
#include "shop_look.h"
#include "texts/text_table.h"
#include "words/unit_words.h"

namespace brimtal {
namespace {

QTableView* MakeTable(QWidget* parent, const char* name, int columns) {
  auto* table = new QTableView(parent);
  table->setModel(new CellTableModel(columns, table));
  table->setObjectName(QLatin1String(name));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setTabKeyNavigation(false);  // Tab leaves the table; arrows move in it
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

// Wide enough for the longest single word of its captions ("Ausmusterungsdurchmesser").
constexpr int kRollColumnWidth = 210;

QString RollOf(const QListWidgetItem* item) {
  return item->data(Qt::UserRole).toString();
}

// The cast is unchecked: it holds only for tables made by MakeTable, whose model is a
// CellTableModel. A table given another model, such as a sorting proxy, must not be passed here.
CellTableModel& CellsOf(QTableView* table) {
  return *static_cast<CellTableModel*>(table->model());
}

}  // namespace

HistoryWindow::HistoryWindow(Session& session, FileDialog& fileDialog, QWidget* parent)
    : QDialog(parent), session_(session), fileDialog_(fileDialog) {
  setObjectName(QStringLiteral("dlgHistory"));
  session_.Browser().Clear();  // a window opened anew has chosen no roll yet
  resize(1100, 680);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tbHistoryPages"));
  auto* grindsPage = new QWidget(tabs_);
  grindsPage->setObjectName(QStringLiteral("pgGrinds"));
  capability_ = new CapabilityPage(session, fileDialog, tabs_);
  rolls_ = new RollsPage(session, fileDialog, tabs_);
  tabs_->addTab(grindsPage, QString());
  tabs_->addTab(capability_, QString());
  tabs_->addTab(rolls_, QString());
  (new QVBoxLayout(this))->addWidget(tabs_);

  edSearch = new QLineEdit(grindsPage);
  edSearch->setObjectName(QStringLiteral("edSearch"));
  edSearch->setMaxLength(32);
  lsRolls = new RollList(grindsPage);
  lsRolls->setObjectName(QStringLiteral("lsRolls"));
  edScrap = new QLineEdit(grindsPage);
  edScrap->setObjectName(QStringLiteral("edScrap"));
  cbOutOnly = new QCheckBox(grindsPage);
  cbOutOnly->setObjectName(QStringLiteral("cbOutOnly"));
  lbScope = new QLabel(grindsPage);
  lbScope->setObjectName(QStringLiteral("lbScope"));
  lbScope->setWordWrap(true);  // the server's name never widens the roll's column
  lbProblem = DataLabel(grindsPage, "lbProblem");
  SetTextColour(lbProblem, Qt::red);
  btExport = new QPushButton(grindsPage);
  btExport->setObjectName(QStringLiteral("btExport"));
  btExportQDas = new QPushButton(grindsPage);
  btExportQDas->setObjectName(QStringLiteral("btExportQDas"));
  btGrindPdf = new QPushButton(grindsPage);
  btGrindPdf->setObjectName(QStringLiteral("btGrindPdf"));
  btGrindPdf->setEnabled(false);
  // Enter belongs to the field it is pressed in: the roll search chooses its roll, and no
  // button of the dialog's takes it as its default.
  for (QPushButton* button : {btExport, btExportQDas, btGrindPdf}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  tbRollGrinds = MakeTable(this, "tbRollGrinds", static_cast<int>(kHistoryColumns));
  tbLastGrinds = MakeTable(this, "tbLastGrinds", static_cast<int>(kHistoryColumns));
  tbGrindReadings = MakeTable(this, "tbGrindReadings", static_cast<int>(kSheetColumns));
  // What an inspector reads first comes first; h and who operated, last. The roll's own
  // grinds need not name the roll. The CSV keeps its columns as they are. In the reading
  // table's type, so that the columns fit beside the charts.
  for (QTableView* table : {tbRollGrinds, tbLastGrinds, tbGrindReadings}) {
    table->setFont(ShopFont(11));
    table->horizontalHeader()->setFont(ShopFont(11));
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  }
  for (QTableView* table : {tbRollGrinds, tbLastGrinds}) {
    QHeaderView& header = *table->horizontalHeader();
    for (int column : {kHistoryHColumn, kHistoryOperatorColumn}) {
      header.moveSection(header.visualIndex(column), static_cast<int>(kHistoryColumns) - 1);
    }
  }
  tbRollGrinds->horizontalHeader()->hideSection(kHistoryRollColumn);
  pvHistory = new HistoryPlot(grindsPage);
  pvHistory->setObjectName(QStringLiteral("pvHistory"));

  // Every caption with the words it takes, given them in ApplyTexts.
  const auto caption = [this, grindsPage](TextId id, const char* unit = "") {
    auto* label = new QLabel(grindsPage);
    label->setWordWrap(true);  // within the roll's narrow column too
    captions_.push_back({label, id, unit});
    return label;
  };
  captions_.insert(captions_.end(), {{cbOutOnly, txOutOfToleranceOnly, ""},
                                     {btExport, txExportCsv, ""},
                                     {btExportQDas, txExportQDas, ""},
                                     {btGrindPdf, txPdf, ""}});
  auto* left = new QVBoxLayout;
  left->addWidget(caption(txHistoryRoll));
  left->addWidget(edSearch);
  left->addWidget(lsRolls, 1);
  left->addWidget(caption(txScrapDiameter, " [mm]"));
  left->addWidget(edScrap);
  rollLife_ = DataLabel(grindsPage, "lbRollLife");
  left->addWidget(rollLife_);
  // The grinds' tables in the middle, the roll's charts beside them over the grind
  // opened: the charts get the height they need to be read, the tables the width.
  auto* middle = new QVBoxLayout;
  middle->addWidget(caption(txRollGrinds));
  middle->addWidget(tbRollGrinds, 1);
  auto* lastRow = new QHBoxLayout;
  lastRow->addWidget(caption(txLastGrinds), 1);
  lastRow->addWidget(cbOutOnly);
  middle->addLayout(lastRow);
  middle->addWidget(tbLastGrinds, 1);
  pvHistory->setFont(ShopFont(11));  // the tables' type: the words take fewer lines
  const int line = QFontMetrics(pvHistory->font()).height();
  // Two charts, their words above (a forecast may take three lines) and numbers below.
  pvHistory->setMinimumHeight(2 * HistoryPlot::kLeastChartHeight + 8 * line + 30);
  auto* right = new QVBoxLayout;
  right->addWidget(pvHistory, 3);
  right->addWidget(caption(txGrindReadings));
  right->addWidget(tbGrindReadings, 1);
  lbGrindNextPass = new QLabel(grindsPage);
  lbGrindNextPass->setObjectName(QStringLiteral("lbGrindNextPass"));
  lbGrindNextPass->setWordWrap(true);
  lbGrindNextPass->hide();  // until a grind with a fit is opened
  right->addWidget(lbGrindNextPass);
  // The grind opened is printed below its readings; the listed grinds are exported below
  // their tables.
  auto* pdfRow = new QHBoxLayout;
  pdfRow->addWidget(btGrindPdf);
  pdfRow->addStretch(1);
  right->addLayout(pdfRow);
  auto* exports = new QHBoxLayout;
  exports->addStretch(1);
  exports->addWidget(btExport);
  exports->addWidget(btExportQDas);
  middle->addLayout(exports);
  // The roll's column as narrow as its words allow: the room is the grinds'.
  auto* leftPane = new QWidget(grindsPage);
  leftPane->setFixedWidth(kRollColumnWidth);
  leftPane->setLayout(left);
  left->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout(grindsPage);
  grid->addWidget(leftPane, 0, 0);
  grid->addLayout(middle, 0, 1);
  grid->addLayout(right, 0, 2);
  grid->addWidget(lbScope, 1, 0);
  grid->addWidget(lbProblem, 1, 1, 1, 2);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 1);

  // Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous page wherever the focus
  // is: a shortcut comes before any field (a choice box would take the keys as a search).
  // Shift+Tab comes as Backtab or as Tab with Shift, by the platform.
  for (const auto& [keys, step] :
       {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}}) {
    auto* pageKeys = new QShortcut(keys, this);
    connect(pageKeys, &QShortcut::activated, this, [this, step = step] {
      tabs_->setCurrentIndex((tabs_->currentIndex() + step + tabs_->count()) % tabs_->count());
    });
  }
  // Tab as drawn: down the roll's column, the grinds' column, then the readings' column.
  QWidget* const order[] = {edSearch,     lsRolls,  edScrap,      tbRollGrinds,    cbOutOnly,
                            tbLastGrinds, btExport, btExportQDas, tbGrindReadings, btGrindPdf};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  const auto guarded = [this](auto action) {
    return [this, action] { Guarded(this, [this, &action] { action(); }); };
  };
  connect(edSearch, &QLineEdit::textChanged, this,
          [this](const QString& prefix) { Guarded(this, [&] { SearchRolls(prefix); }); });
  connect(edSearch, &QLineEdit::returnPressed, this, guarded([this] { ChooseSearchedRoll(); }));
  connect(lsRolls, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item != nullptr) Guarded(this, [&] { ShowRoll(RollOf(item)); });
  });
  // Enter on the roll the cursor stands on (the list shows none when it takes the focus).
  connect(lsRolls, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Guarded(this, [&] { ShowRoll(RollOf(item)); }); });
  connect(cbOutOnly, &QCheckBox::toggled, this, guarded([this] { ShowLastGrinds(); }));
  connect(edScrap, &QLineEdit::editingFinished, this, guarded([this] { SetScrapDiameter(); }));
  connect(btExport, &QPushButton::clicked, this, guarded([this] { ExportCsv(); }));
  connect(btGrindPdf, &QPushButton::clicked, this, guarded([this] { WriteGrindPdf(); }));
  connect(btExportQDas, &QPushButton::clicked, this, guarded([this] { ExportQDas(); }));
  // The study is read when its page is shown, and anew each time: grinds come all day.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (tabs_->widget(index) == capability_) Guarded(this, [this] { capability_->Refresh(); });
    if (tabs_->widget(index) == rolls_) Guarded(this, [this] { rolls_->Refresh(); });
  });
  for (QTableView* table : {tbRollGrinds, tbLastGrinds}) {
    connect(table, &QTableView::activated, this, [this, table](const QModelIndex& index) {
      Guarded(this, [&] {
        const std::vector<GrindSummary>& list =
            table == tbRollGrinds ? session_.Browser().grinds() : session_.Browser().lastGrinds();
        const int row = index.row();
        if (row >= 0 && static_cast<std::size_t>(row) < list.size()) OpenGrind(list[row].uuid);
      });
    });
  }
  ApplyTexts();
  Refresh();
}

void HistoryWindow::ApplyTexts() {
  const Language language = session_.language();
  const auto text = [language](TextId id) { return FromCp1250(TextTable(id, language)); };
  setWindowTitle(text(txHistory));
  tabs_->setTabText(0, text(txGrindsPage));
  tabs_->setTabText(1, text(txCapability));
  tabs_->setTabText(2, text(txRollsPage));
  for (const Caption& caption : captions_) {
    const QString words = text(caption.id) + FromCp1250(InUnits(caption.unit, session_.units()));
    if (auto* label = qobject_cast<QLabel*>(caption.control)) label->setText(words);
    if (auto* button = qobject_cast<QAbstractButton*>(caption.control)) button->setText(words);
  }
  // Headings of two words on two lines, so that a column is as wide as its figures.
  const auto history = HistoryHeadings(language, session_.units());
  for (QTableView* table : {tbRollGrinds, tbLastGrinds}) {
    CellsOf(table).SetHeadings(TwoLineHeadings(history), WholeHeadings(history));
  }
  CellsOf(tbGrindReadings)
      .SetHeadings(TwoLineHeadings(ShortSheetHeadings(language, false, session_.units())),
                   WholeHeadings(SheetHeadings(language, false, session_.units())));
  if (fromServer_)
    ShowScope(*fromServer_);
  else
    lbScope->setText(text(txHistoryLocalOnly));
  // What is listed, the roll's life and its chart are worded anew from what was read.
  FillGrinds(tbLastGrinds, session_.Browser().lastGrinds());
  if (session_.Browser().opened()) ShowGrindReadings();
  if (session_.Browser().chosen()) ShowRollPage();
  capability_->ApplyTexts();
  rolls_->ApplyTexts();
}

// Sets the problem line for every result, successful or not, so a message from an earlier read
// does not outlast the next answer.
bool HistoryWindow::Check(const HistoryResult& result) {
  lbProblem->setText(FromCp1250(HistoryProblemText(result, session_.language())));
  return result.ok();
}

ServerSync::ReadDone HistoryWindow::Shown(std::function<void()> apply) {
  return WhileOpen(this,
                   [this, apply = std::move(apply)](const HistoryResult& result, bool fromServer) {
                     ShowScope(fromServer);
                     if (Check(result)) apply();
                   });
}

// Three cases: the server answered; a server is configured but this PC's history answered in its
// place; no server is configured at all. The answer is remembered so that ApplyTexts can word the
// same scope in another language.
void HistoryWindow::ShowScope(bool fromServer) {
  fromServer_ = fromServer;
  const TextId scope = fromServer                       ? txHistoryShopServer
                       : session_.Server().configured() ? txHistoryServerAway
                                                        : txHistoryLocalOnly;
  lbScope->setText(FromCp1250(TextTable(scope, session_.language())));
}

void HistoryWindow::Refresh() {
  if (session_.History() == nullptr && !session_.Server().configured()) {
    Check({HistoryProblem::kCannotOpen, {}});
    return;
  }
  SearchRolls(edSearch->text());
  ShowLastGrinds();
  // The chosen roll's grinds too: one may have been recorded meanwhile.
  if (session_.Browser().chosen()) {
    ShowRoll(QString::fromStdString(session_.Browser().rollId()));
  }
  if (tabs_->currentWidget() == capability_) capability_->Refresh();
  if (tabs_->currentWidget() == rolls_) rolls_->Refresh();
}

void HistoryWindow::SearchRolls(const QString& prefix) {
  if (prefix != edSearch->text()) chooseWhenListed_ = false;
  session_.Browser().FindRolls(prefix.toStdString(), Shown([this, prefix] {
                                 lsRolls->clear();
                                 for (const RollInfo& roll : session_.Browser().rollsFound()) {
                                   // Keyed by the roll's ID, whatever the list shows of it.
                                   auto* item = new QListWidgetItem(
                                       QString::fromStdString(roll.rollId), lsRolls);
                                   item->setData(Qt::UserRole, QString::fromStdString(roll.rollId));
                                 }
                                 // Enter came before the server's answer: the roll is chosen now.
                                 if (chooseWhenListed_ && prefix == edSearch->text())
                                   ChooseSearchedRoll();
                               }));
}

// Changing the text starts a search through textChanged. The roll is shown directly as well, so it
// does not have to wait for the list or be among the 50 found.
void HistoryWindow::LookUpRoll(const QString& rollId) {
  edSearch->setText(rollId);
  ShowRoll(rollId);
}

void HistoryWindow::ChooseSearchedRoll() {
  chooseWhenListed_ = lsRolls->count() == 0;
  if (chooseWhenListed_) return;
  // The roll of exactly that ID, else the first that begins with it.
  int row = 0;
  for (int i = 0; i < lsRolls->count(); ++i) {
    if (RollOf(lsRolls->item(i)) == edSearch->text()) row = i;
  }
  chooseWhenListed_ = false;
  if (lsRolls->currentRow() == row) {
    ShowRoll(RollOf(lsRolls->item(row)));
  } else {
    lsRolls->setCurrentRow(row);  // which shows it
  }
}

void HistoryWindow::FillGrinds(QTableView* table, const std::vector<GrindSummary>& grinds) {
  std::vector<TableRow> rows;
  rows.reserve(grinds.size());
  for (const GrindSummary& grind : grinds)
    rows.push_back(RowOf(HistoryRow(grind, session_.language(), session_.units())));
  CellsOf(table).SetRows(std::move(rows));
}

void HistoryWindow::ShowRoll(const QString& rollId) {
  if (rollId.isEmpty()) return;
  session_.Browser().Read(rollId.toStdString(), QDateTime::currentSecsSinceEpoch(),
                          Shown([this] { ShowRollPage(); }));
}

void HistoryWindow::ShowRollPage() {
  const HistoryBrowser& roll = session_.Browser();
  FillGrinds(tbRollGrinds, roll.grinds());
  edScrap->setText(roll.scrapDiameter() ? QString::fromStdString(
                                              FormatLength(*roll.scrapDiameter(), Kept::kMillimetre,
                                                           session_.units(), {.decimals = 3}))
                                        : QString());
  QStringList lines;
  for (const std::string& line : roll.LifeLines()) lines << FromCp1250(line);
  rollLife_->setText(lines.join(QLatin1Char('\n')));
  pvHistory->SetChart(roll.Chart());
}

void HistoryWindow::ShowLastGrinds() {
  session_.Browser().ReadLastGrinds(cbOutOnly->isChecked(), Shown([this] {
                                      FillGrinds(tbLastGrinds, session_.Browser().lastGrinds());
                                    }));
}

void HistoryWindow::SetScrapDiameter() {
  if (!session_.Browser().chosen()) return;
  const DiameterEntry entry =
      EnterDiameter(ToCp1250(edScrap->text()), {session_.language(), UnitColumn(session_.units())});
  if (!entry.accepted) {
    lbProblem->setText(FromCp1250(entry.message));
    return;
  }
  session_.Browser().SetScrapDiameter(entry.value, QDateTime::currentSecsSinceEpoch(),
                                      Shown([this] { ShowRollPage(); }));
}

void HistoryWindow::OpenGrind(const std::string& uuid) {
  session_.Browser().OpenGrind(uuid, Shown([this] {
                                 ShowGrindReadings();
                                 btGrindPdf->setEnabled(true);
                               }));
}

void HistoryWindow::ShowGrindReadings() {
  const MeasuringSheet sheet =
      SheetOfGrind(*session_.Browser().opened(), session_.language(), session_.units());
  // The same cells as the window's table, the marks in their colours.
  std::vector<TableRow> rows;
  rows.reserve(sheet.rows.size());
  for (const SheetRow& row : sheet.rows) rows.push_back(RowOf(row));
  CellsOf(tbGrindReadings).SetRows(std::move(rows));
  lbGrindNextPass->setText(FromCp1250(sheet.verdict.nextPassLine));
  lbGrindNextPass->setVisible(!sheet.verdict.nextPassLine.empty());
}

void HistoryWindow::WriteGrindPdf() {
  const std::optional<GrindRecord>& opened = session_.Browser().opened();
  if (!opened) return;
  const std::optional<QString> chosen = ChooseFile(
      txPdf, QString::fromStdString(opened->rollId + ".pdf"), QStringLiteral("PDF (*.pdf)"));
  if (!chosen) return;
  const QString when =
      QDateTime::fromSecsSinceEpoch(opened->time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  const ProtocolDocument document{SheetOfGrind(*opened, session_.language(), session_.units()),
                                  when};
  lbProblem->setText(
      FromCp1250(session_.Docs().WriteDocumentProblem(ToUtf8(*chosen), RenderPdf(document))));
}

void HistoryWindow::ExportCsv() {
  const std::optional<QString> chosen =
      ChooseFile(txExportCsv, QStringLiteral("history.csv"), QStringLiteral("CSV (*.csv)"));
  if (!chosen) return;
  lbProblem->setText(FromCp1250(session_.Docs().WriteDocumentProblem(
      ToUtf8(*chosen), FormatHistoryCsv(Listed(), session_.language(), session_.units()))));
}

const std::vector<GrindSummary>& HistoryWindow::Listed() const {
  return session_.Browser().Listed();
}

std::optional<QString> HistoryWindow::ChooseFile(TextId title, const QString& name,
                                                 const QString& filter, const QString& directory) {
  FileDialogRequest request;
  request.directory = directory;
  request.title = FromCp1250(TextTable(title, session_.language()));
  request.proposedName = name;
  request.filters = {filter};
  request.language = QtLanguageCode(session_.language());
  return fileDialog_.Run(this, request);
}

void HistoryWindow::ExportQDas() {
  if (Listed().empty()) return;
  // In the folder the quality software watches, where one is set and is there.
  const QString folder = QString::fromStdString(session_.Shop().Quality().qdasFolder);
  const std::optional<QString> chosen = ChooseFile(
      txExportQDas,
      QString::fromStdString(ExportFileName(Listed(), session_.Browser().rollId(), ".dfq")),
      QStringLiteral("Q-DAS (*.dfq)"),
      !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString());
  if (!chosen) return;
  session_.Browser().LoadListed(Shown([this, path = ToUtf8(*chosen)] {
    lbProblem->setText(FromCp1250(session_.Docs().WriteDocumentProblem(
        path,
        DfqFile(session_.Browser().loaded(), session_.Shop().QDasOptions(session_.language())))));
  }));
}

}  // namespace brimtal
