#include "history_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "error_box.h"
#include "file_dialog.h"
#include "history_plot.h"
#include "platform/classic_locale.h"
#include "protocol_document.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "session/grind_sheet.h"
#include "session/history_texts.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr std::size_t kRollsShown = 50, kRollGrindsShown = 200, kLastGrindsShown = 100;

QTableWidget* MakeTable(QWidget* parent, const char* name, int columns) {
  auto* table = new QTableWidget(0, columns, parent);
  table->setObjectName(QLatin1String(name));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

void SetCells(QTableWidget* table, int row, const QStringList& cells) {
  for (int c = 0; c < cells.size() && c < table->columnCount(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table->setItem(row, c, item);
  }
}

}  // namespace

HistoryWindow::HistoryWindow(Session& session, FileDialog& fileDialog, QWidget* parent)
    : QDialog(parent), session_(session), fileDialog_(fileDialog) {
  setObjectName(QStringLiteral("dlgHistory"));
  const std::uint32_t language = session.language();
  const auto text = [language](TextId id) { return FromCp1250(TextTable(id, language)); };
  setWindowTitle(text(txHistory));
  resize(1100, 680);

  edSearch = new QLineEdit(this);
  edSearch->setObjectName(QStringLiteral("edSearch"));
  edSearch->setMaxLength(32);
  lsRolls = new QListWidget(this);
  lsRolls->setObjectName(QStringLiteral("lsRolls"));
  edScrap = new QLineEdit(this);
  edScrap->setObjectName(QStringLiteral("edScrap"));
  cbOutOnly = new QCheckBox(text(txOutOfToleranceOnly), this);
  cbOutOnly->setObjectName(QStringLiteral("cbOutOnly"));
  lbScope = new QLabel(text(txHistoryLocalOnly), this);
  lbProblem = new QLabel(this);
  lbProblem->setObjectName(QStringLiteral("lbProblem"));
  lbProblem->setWordWrap(true);
  QPalette red = lbProblem->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lbProblem->setPalette(red);
  btExport = new QPushButton(text(txExportCsv), this);
  btExport->setObjectName(QStringLiteral("btExport"));
  btGrindPdf = new QPushButton(text(txPdf), this);
  btGrindPdf->setObjectName(QStringLiteral("btGrindPdf"));
  btGrindPdf->setEnabled(false);
  // Enter belongs to the field it is pressed in: the roll search chooses its roll, and no
  // button of the dialog's takes it as its default.
  for (QPushButton* button : {btExport, btGrindPdf}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  QStringList headings;
  for (const std::string& h : HistoryHeadings(language)) headings << FromCp1250(h);
  tbRollGrinds = MakeTable(this, "tbRollGrinds", static_cast<int>(kHistoryColumns));
  tbLastGrinds = MakeTable(this, "tbLastGrinds", static_cast<int>(kHistoryColumns));
  for (QTableWidget* table : {tbRollGrinds, tbLastGrinds})
    table->setHorizontalHeaderLabels(headings);
  tbGrindReadings = MakeTable(this, "tbGrindReadings", static_cast<int>(kSheetColumns));
  QStringList columns;
  for (const std::string& h : SheetHeadings(language)) columns << FromCp1250(h);
  tbGrindReadings->setHorizontalHeaderLabels(columns);
  pvHistory = new HistoryPlot(this);
  pvHistory->setObjectName(QStringLiteral("pvHistory"));

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(text(txHistoryRoll), this));
  left->addWidget(edSearch);
  left->addWidget(lsRolls, 1);
  left->addWidget(new QLabel(text(txScrapDiameter) + QStringLiteral(" [mm]"), this));
  left->addWidget(edScrap);
  auto* middle = new QVBoxLayout;
  middle->addWidget(new QLabel(text(txRollGrinds), this));
  middle->addWidget(tbRollGrinds, 2);
  middle->addWidget(pvHistory, 2);
  auto* lastRow = new QHBoxLayout;
  lastRow->addWidget(new QLabel(text(txLastGrinds), this), 1);
  lastRow->addWidget(cbOutOnly);
  middle->addLayout(lastRow);
  middle->addWidget(tbLastGrinds, 2);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(text(txGrindReadings), this));
  right->addWidget(tbGrindReadings, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btGrindPdf);
  buttons->addWidget(btExport);
  right->addLayout(buttons);
  auto* grid = new QGridLayout(this);
  grid->addLayout(left, 0, 0);
  grid->addLayout(middle, 0, 1);
  grid->addLayout(right, 0, 2);
  grid->addWidget(lbScope, 1, 0);
  grid->addWidget(lbProblem, 1, 1, 1, 2);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(2, 2);

  const auto guarded = [this](auto action) {
    return [this, action] { Guarded(this, [this, &action] { action(); }); };
  };
  connect(edSearch, &QLineEdit::textChanged, this,
          [this](const QString& prefix) { Guarded(this, [&] { SearchRolls(prefix); }); });
  connect(edSearch, &QLineEdit::returnPressed, this, guarded([this] { ChooseSearchedRoll(); }));
  connect(lsRolls, &QListWidget::currentTextChanged, this,
          [this](const QString& roll) { Guarded(this, [&] { ShowRoll(roll); }); });
  connect(cbOutOnly, &QCheckBox::toggled, this, guarded([this] { ShowLastGrinds(); }));
  connect(edScrap, &QLineEdit::editingFinished, this, guarded([this] { SetScrapDiameter(); }));
  connect(btExport, &QPushButton::clicked, this, guarded([this] { ExportCsv(); }));
  connect(btGrindPdf, &QPushButton::clicked, this, guarded([this] { WriteGrindPdf(); }));
  for (auto [table, list] : {std::pair{tbRollGrinds, &rollGrinds_}, {tbLastGrinds, &lastGrinds_}}) {
    connect(table, &QTableWidget::cellActivated, this, [this, list = list](int row, int) {
      Guarded(this, [&] {
        if (row >= 0 && static_cast<std::size_t>(row) < list->size()) OpenGrind((*list)[row].uuid);
      });
    });
  }
  Refresh();
}

bool HistoryWindow::Check(const HistoryResult& result) {
  lbProblem->setText(FromCp1250(HistoryProblemText(result.problem, session_.language())));
  return result.ok();
}

void HistoryWindow::Read(HistoryServer::Query query, std::function<void()> apply) {
  QPointer<HistoryWindow> self(this);
  session_.Server().Read(std::move(query),
                         [self, apply = std::move(apply)](HistoryResult result, bool fromServer) {
                           if (!self) return;
                           Guarded(self, [&] {
                             self->ShowScope(fromServer);
                             if (self->Check(result)) apply();
                           });
                         });
}

void HistoryWindow::ShowScope(bool fromServer) {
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
}

void HistoryWindow::SearchRolls(const QString& prefix) {
  if (prefix != edSearch->text()) chooseWhenListed_ = false;
  auto rolls = std::make_shared<std::vector<RollInfo>>();
  Read([rolls, prefix = prefix.toStdString()](
           HistoryStore& store) { return store.FindRolls(prefix, kRollsShown, *rolls); },
       [this, rolls, prefix] {
         lsRolls->clear();
         for (const RollInfo& roll : *rolls) lsRolls->addItem(QString::fromStdString(roll.rollId));
         // Enter came before the server's answer: the roll is chosen now.
         if (chooseWhenListed_ && prefix == edSearch->text()) ChooseSearchedRoll();
       });
}

void HistoryWindow::ChooseSearchedRoll() {
  chooseWhenListed_ = lsRolls->count() == 0;
  if (chooseWhenListed_) return;
  // The roll of exactly that ID, else the first that begins with it.
  int row = 0;
  for (int i = 0; i < lsRolls->count(); ++i) {
    if (lsRolls->item(i)->text() == edSearch->text()) row = i;
  }
  chooseWhenListed_ = false;
  if (lsRolls->currentRow() == row) {
    ShowRoll(lsRolls->item(row)->text());
  } else {
    lsRolls->setCurrentRow(row);  // which shows it
  }
}

void HistoryWindow::FillGrinds(QTableWidget* table, const std::vector<GrindSummary>& grinds) {
  table->setRowCount(static_cast<int>(grinds.size()));
  for (std::size_t i = 0; i < grinds.size(); ++i) {
    QStringList cells;
    for (const std::string& cell : HistoryRow(grinds[i], session_.language())) {
      cells << FromCp1250(cell);
    }
    SetCells(table, static_cast<int>(i), cells);
  }
}

void HistoryWindow::ShowRoll(const QString& rollId) {
  if (rollId.isEmpty()) return;
  struct Roll {
    std::vector<GrindSummary> grinds;
    std::optional<double> scrap;
  };
  auto roll = std::make_shared<Roll>();
  Read(
      [roll, id = rollId.toStdString()](HistoryStore& store) {
        HistoryResult result = store.RollGrinds(id, kRollGrindsShown, roll->grinds);
        return result.ok() ? store.ScrapDiameter(id, roll->scrap) : result;
      },
      [this, roll, id = rollId.toStdString()] {
        rollId_ = id;
        rollGrinds_ = roll->grinds;
        FillGrinds(tbRollGrinds, rollGrinds_);
        edScrap->setText(roll->scrap ? QString::fromStdString(FormatClassic("%.3lf", *roll->scrap))
                                     : QString());
        pvHistory->SetChart(MakeHistoryChart(rollGrinds_, roll->scrap, session_.language()));
      });
}

void HistoryWindow::ShowLastGrinds() {
  auto grinds = std::make_shared<std::vector<GrindSummary>>();
  Read([grinds, outOnly = cbOutOnly->isChecked()](
           HistoryStore& store) { return store.LastGrinds(kLastGrindsShown, outOnly, *grinds); },
       [this, grinds] {
         lastGrinds_ = *grinds;
         FillGrinds(tbLastGrinds, lastGrinds_);
       });
}

void HistoryWindow::SetScrapDiameter() {
  if (rollId_.empty()) return;
  std::optional<double> scrap;
  const std::string typed = ToCp1250(edScrap->text());
  if (!typed.empty()) {
    scrap = ParseReading(typed);
    if (!scrap || *scrap <= 0) {
      lbProblem->setText(FromCp1250(TextTable(txNotANumber, session_.language())));
      return;
    }
  }
  Read([id = rollId_, scrap](HistoryStore& store) { return store.SetScrapDiameter(id, scrap); },
       [this] { ShowRoll(QString::fromStdString(rollId_)); });
}

void HistoryWindow::OpenGrind(const std::string& uuid) {
  auto grind = std::make_shared<GrindRecord>();
  Read([grind, uuid](HistoryStore& store) { return store.LoadGrind(uuid, *grind); },
       [this, grind] { ShowGrind(std::move(*grind)); });
}

void HistoryWindow::ShowGrind(GrindRecord grind) {
  openGrind_ = std::move(grind);
  grindOpen_ = true;
  const MeasuringSheet sheet = SheetOfGrind(openGrind_, session_.language());
  tbGrindReadings->setRowCount(static_cast<int>(sheet.rows.size()));
  for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
    const SheetRow& row = sheet.rows[i];
    QStringList cells = {QString::fromLatin1(row.distanceText.c_str()),
                         QString::fromLatin1(row.targetText.c_str())};
    for (std::size_t side = 0; side < 2; ++side) {
      cells << QString::fromLatin1(row.readingText[side].c_str());
    }
    for (std::size_t side = 0; side < 2; ++side) {
      cells << QString::fromLatin1(row.deviationText[side].c_str());
    }
    for (std::size_t side = 0; side < 2; ++side) {
      const std::string_view mark = MarkSymbol(row.mark[side]);
      cells << QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
    }
    SetCells(tbGrindReadings, static_cast<int>(i), cells);
  }
  btGrindPdf->setEnabled(true);
}

void HistoryWindow::WriteGrindPdf() {
  if (!grindOpen_) return;
  FileDialogRequest request;
  request.title = FromCp1250(TextTable(txPdf, session_.language()));
  request.proposedName = QString::fromStdString(openGrind_.rollId + ".pdf");
  request.filters = {QStringLiteral("PDF (*.pdf)")};
  request.language = QtLanguageCode(session_.language());
  const std::optional<QString> chosen = fileDialog_.Run(this, request);
  if (!chosen) return;
  const QString when =
      QDateTime::fromSecsSinceEpoch(openGrind_.time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  const ProtocolDocument document{SheetOfGrind(openGrind_, session_.language()), when};
  const std::error_code error = session_.WriteDocument(ToUtf8(*chosen), RenderPdf(document));
  lbProblem->setText(error ? FromCp1250(TextTable(txWriteError, session_.language())) : QString());
}

void HistoryWindow::ExportCsv() {
  FileDialogRequest request;
  request.title = FromCp1250(TextTable(txExportCsv, session_.language()));
  request.proposedName = QStringLiteral("history.csv");
  request.filters = {QStringLiteral("CSV (*.csv)")};
  request.language = QtLanguageCode(session_.language());
  const std::optional<QString> chosen = fileDialog_.Run(this, request);
  if (!chosen) return;
  // The roll's grinds when a roll is chosen, otherwise the last grinds as listed.
  const std::vector<GrindSummary>& list = rollId_.empty() ? lastGrinds_ : rollGrinds_;
  const std::error_code error =
      session_.WriteDocument(ToUtf8(*chosen), FormatHistoryCsv(list, session_.language()));
  lbProblem->setText(error ? FromCp1250(TextTable(txWriteError, session_.language())) : QString());
}

}  // namespace brimtal
