/*
 * Edits a point table as pairs of x and depth in a two-column grid. Show fills the grid from a
 * list of pairs, and Pairs reads the cells back through the session's figure reader, so the grid's
 * text is the only copy of unconfirmed typing. Pasted pairs stay in the grid until Confirm hands
 * them to the session, while Import lets the session read a file and then shows the table it
 * holds. Problems from all these paths go to the one message label. The remaining code steers the
 * keyboard focus into and out of the grid.
 */
#include "point_table_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialog_buttons.h"
#include "geometry/point_table_csv.h"
#include "geometry/readings.h"
#include "geometry/shape_text.h"
#include "qt_text.h"
#include "session/session.h"
#include "session/table_file_texts.h"
#include "shop_look.h"
#include "texts/text_table.h"
#include "words/unit_words.h"

namespace brimtal {
namespace {

constexpr int kEmptyRows = 5;  // room to type beyond the pairs

}  // namespace

PointTableDialog::PointTableDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("dlgPointTable"));
  tbPoints = new QTableWidget(0, 2, this);
  tbPoints->setObjectName(QStringLiteral("tbPoints"));
  tbPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  lbMessage = new QLabel(this);
  lbMessage->setObjectName(QStringLiteral("lbTableMessage"));
  lbMessage->setWordWrap(true);
  SetTextColour(lbMessage, Qt::red);
  auto* import = new QPushButton(this);
  import->setObjectName(QStringLiteral("btTableImport"));
  import->setText(FromCp1250(TextTable(txShapeImportCsv, session_.language())));
  auto* buttons = MakeOkCancel(this, session_.language());
  // ActionRole makes the button emit neither accepted nor rejected, so importing leaves the dialog
  // open.
  buttons->addButton(import, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Confirm(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(import, &QPushButton::clicked, this, [this] { Import(); });
  // Tab moves from cell to cell while typing pairs; Ctrl+Tab (back: Ctrl+Shift+Tab) leaves
  // the grid for Import CSV..., OK and Cancel, and so does Tab from its last cell.
  tbPoints->installEventFilter(this);
  auto* leave = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  leave->setContext(Qt::WidgetWithChildrenShortcut);
  connect(leave, &QShortcut::activated, this, [this] { LeaveGrid(true); });
  // Qt reports Shift+Tab as Key_Backtab, so the backward shortcut is built on that key and not on
  // Key_Tab.
  auto* back = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  back->setContext(Qt::WidgetWithChildrenShortcut);
  connect(back, &QShortcut::activated, this, [this] { LeaveGrid(false); });
  auto* column = new QVBoxLayout(this);
  column->addWidget(tbPoints, 1);
  column->addWidget(lbMessage);
  column->addWidget(buttons);
  ApplyTexts();
  Show(session_.Inputs().shape().table);
  resize(420, 520);
}

void PointTableDialog::ApplyTexts() {
  const Language language = session_.language();
  setWindowTitle(FromCp1250(TextTable(txShapeTable, language)));
  const LengthUnits units = session_.units();
  tbPoints->setHorizontalHeaderLabels({FromCp1250(InUnits("x [mm]", units)),
                                       FromCp1250(InUnits(TextTable(txPlotY, language), units))});
}

void PointTableDialog::Show(const std::vector<TablePoint>& table) {
  // Three pairs give 3 + 5 = 8 rows. clearContents then deletes the old items, so a shorter table
  // leaves no earlier figures in the spare rows.
  tbPoints->setRowCount(static_cast<int>(table.size()) + kEmptyRows);
  tbPoints->clearContents();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int row = static_cast<int>(i);
    const CrownInputs& inputs = session_.Inputs();
    tbPoints->setItem(row, 0, new QTableWidgetItem(FromCp1250(inputs.TableFigureText(table[i].x))));
    tbPoints->setItem(row, 1,
                      new QTableWidgetItem(FromCp1250(inputs.TableFigureText(table[i].depth))));
  }
}

std::optional<std::vector<TablePoint>> PointTableDialog::Pairs() {
  std::vector<TablePoint> table;
  for (int row = 0; row < tbPoints->rowCount(); ++row) {
    QString cells[2];
    for (int c = 0; c < 2; ++c) {
      // A cell that was never filled has no item and counts as empty text.
      if (const QTableWidgetItem* item = tbPoints->item(row, c)) cells[c] = item->text().trimmed();
    }
    if (cells[0].isEmpty() && cells[1].isEmpty()) continue;  // an empty row is no pair
    const std::optional<double> x = session_.Inputs().ReadTableFigure(ToCp1250(cells[0]), false);
    const std::optional<double> depth = session_.Inputs().ReadTableFigure(ToCp1250(cells[1]), true);
    if (!x || !depth) {
      const Language language = session_.language();
      lbMessage->setText(FromCp1250(std::string(TextTable(txTableLine, language)) + " " +
                                    std::to_string(row + 1) + ": " +
                                    std::string(TextTable(txNotANumber, language))));
      // The cursor goes to the cell to correct: column 0 if x failed, even when depth failed too,
      // and column 1 if only depth did.
      tbPoints->setCurrentCell(row, x ? 1 : 0);
      return std::nullopt;
    }
    table.push_back({*x, *depth});
  }
  return table;
}

// Text that cannot be read leaves the grid as it was and only shows the reason.
void PointTableDialog::Paste(const QString& text) {
  const TableFileImport read = ReadPastedTable(ToCp1250(text));
  if (!read.ok()) {
    lbMessage->setText(FromCp1250(
        TableFileProblemText(read, {session_.language(), session_.settings().UnitSystem})));
    return;
  }
  lbMessage->clear();
  Show(session_.Inputs().KeptTable(read.table));
}

void PointTableDialog::Confirm() {
  const std::optional<std::vector<TablePoint>> table = Pairs();
  if (!table) return;
  const ShapeChange change = session_.Inputs().SetPointTable(*table);
  // The listener hears of a refused change as well, so it has to look at change.accepted itself.
  if (onChanged) onChanged(change);
  if (!change.accepted) {
    lbMessage->setText(FromCp1250(change.message));
    return;
  }
  accept();
}

void PointTableDialog::Import() {
  if (!onChooseFile) return;
  const std::optional<QString> path = onChooseFile();
  if (!path) return;
  const ShapeChange change = session_.Inputs().ImportPointTable(ToUtf8(*path));
  if (onChanged) onChanged(change);
  lbMessage->setText(FromCp1250(change.message));
  // A refused import keeps the pairs already typed; the message is set in both cases.
  if (change.accepted) Show(session_.Inputs().shape().table);
}

void PointTableDialog::LeaveGrid(bool forward) {
  if (!tbPoints->isAncestorOf(QApplication::focusWidget()) &&
      QApplication::focusWidget() != tbPoints) {
    focusNextPrevChild(forward);
    return;
  }
  // From the grid, whichever cell or editor holds the focus: the focus chain goes on from
  // the grid itself, so that a cell's editor is not the place it starts from.
  tbPoints->setFocus(Qt::TabFocusReason);
  focusNextPrevChild(forward);
}

bool PointTableDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tbPoints && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool atEnd = tbPoints->currentRow() == tbPoints->rowCount() - 1 &&
                       tbPoints->currentColumn() == tbPoints->columnCount() - 1;
    // With no current cell the row and column are -1, which also counts as the start, so Shift+Tab
    // leaves the grid then too.
    const bool atStart = tbPoints->currentRow() <= 0 && tbPoints->currentColumn() <= 0;
    if ((key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && atEnd) ||
        (key->key() == Qt::Key_Backtab && atStart)) {
      focusNextPrevChild(key->key() == Qt::Key_Tab);
      // Returning true keeps the key from the table, which would otherwise move its own current
      // cell.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Key presses arrive here only when the focused child leaves them unhandled, so an open cell
// editor pastes into its own text instead of replacing the table.
void PointTableDialog::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    Paste(QApplication::clipboard()->text());
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace brimtal
