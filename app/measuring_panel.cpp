#include "measuring_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "error_box.h"
#include "gauge_bar.h"
#include "plot_view.h"
#include "point_table_dialog.h"
#include "qt_text.h"
#include "reading_table.h"
#include "session/session.h"
#include "shop_look.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(ShopFont(16));
  return label;
}

}  // namespace

MeasuringPanel::MeasuringPanel(Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("pnMeasuring"));
  hide();
}

void MeasuringPanel::EnsureBuilt() {
  // Made when first needed: most starts show no measurement before the first paint.
  if (lbTolerance != nullptr) return;
  lbTolerance = MakeLabel(this, "lbTolerance");
  edTolerance = new QLineEdit(this);
  edTolerance->setObjectName(QStringLiteral("edTolerance"));
  edTolerance->setFont(ShopFont(16));
  edTolerance->setFixedSize(100, 28);
  lbToleranceUnit = MakeLabel(this, "lbToleranceUnit");
  const auto edit = [this](const char* name, int width) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(name));
    field->setFont(ShopFont(16));
    field->setFixedSize(width, 28);
    return field;
  };
  lbRoll = MakeLabel(this, "lbRoll");
  edRoll = edit("edRoll", 180);
  edRoll->setMaxLength(32);
  lbDiameterBefore = MakeLabel(this, "lbDiameterBefore");
  edDiameterBefore = edit("edDiameterBefore", 100);
  lbDiameterAfter = MakeLabel(this, "lbDiameterAfter");
  edDiameterAfter = edit("edDiameterAfter", 100);
  lbReadingsPost = MakeLabel(this, "lbReadingsPost");
  SetTextColour(lbReadingsPost, Qt::red);
  lbShape = MakeLabel(this, "lbShape");
  cbShape = new QComboBox(this);
  cbShape->setObjectName(QStringLiteral("cbShape"));
  cbShape->setFont(ShopFont(16));
  for (int i = 0; i < kShapeKindCount; ++i) cbShape->addItem(QString());
  lbShapeAngle = MakeLabel(this, "lbShapeAngle");
  edShapeAngle = edit("edShapeAngle", 100);
  lbShapeCoefficients = MakeLabel(this, "lbShapeCoefficients");
  for (std::size_t i = 0; i < edShapeCoefficients.size(); ++i) {
    const std::string name = "edShapeA" + std::to_string(i + 1);
    edShapeCoefficients[i] = edit(name.c_str(), 110);
    edShapeCoefficients[i]->setPlaceholderText(QStringLiteral("a%1").arg(i + 1));
    lbShapeTerms[i] = MakeLabel(this, ("lbShapeA" + std::to_string(i + 1)).c_str());
    lbShapeTerms[i]->setText(QStringLiteral("a%1").arg(i + 1));
    connect(edShapeCoefficients[i], &QLineEdit::editingFinished, this,
            [this, i] { Guarded(this, [this, i] { edShapeCoefficientExit(i); }); });
  }
  btShapeTable = new QPushButton(this);
  btShapeTable->setObjectName(QStringLiteral("btShapeTable"));
  btShapeImport = new QPushButton(this);
  btShapeImport->setObjectName(QStringLiteral("btShapeImport"));
  // Pressed with Enter as well as Space, like the window's other buttons.
  btShapeTable->setAutoDefault(true);
  btShapeImport->setAutoDefault(true);
  lbShapePost = MakeLabel(this, "lbShapePost");
  SetTextColour(lbShapePost, Qt::red);
  lbShapePost->setWordWrap(true);
  connect(cbShape, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { Guarded(this, [this, index] { cbShapeChanged(index); }); });
  connect(edShapeAngle, &QLineEdit::editingFinished, this,
          [this] { Guarded(this, [this] { edShapeAngleExit(); }); });
  connect(btShapeTable, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btShapeTableClick(); }); });
  connect(btShapeImport, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btShapeImportClick(); }); });
  // The verdict and the fitted crown each on a line of their own, wrapped where the
  // panel is narrow, so that both stay whole at every width.
  lbVerdict = MakeLabel(this, "lbVerdict");
  lbFit = MakeLabel(this, "lbFit");
  // Every caption may wrap: the panel's least width is then its fields', whatever the
  // desktop's font makes of the words.
  for (QLabel* label :
       {lbVerdict, lbFit, lbReadingsPost, lbTolerance, lbRoll, lbDiameterBefore, lbDiameterAfter}) {
    label->setWordWrap(true);
  }
  // A refusal quotes what was refused, which may be one long word (a gauge's noise): it
  // wraps or is cut within the panel's room and never widens the window.
  QSizePolicy ignoredWidth = lbReadingsPost->sizePolicy();
  ignoredWidth.setHorizontalPolicy(QSizePolicy::Ignored);
  lbReadingsPost->setSizePolicy(ignoredWidth);
  QFont bold = lbVerdict->font();
  bold.setBold(true);
  lbVerdict->setFont(bold);

  auto* toleranceRow = new QHBoxLayout;
  toleranceRow->setContentsMargins(0, 0, 0, 0);
  toleranceRow->addWidget(lbTolerance);
  toleranceRow->addWidget(edTolerance);
  toleranceRow->addWidget(lbToleranceUnit);
  toleranceRow->addStretch(1);

  // One field a line, so that a narrow panel keeps them whole.
  auto* grindRow = new QFormLayout;
  grindRow->setContentsMargins(0, 0, 0, 0);
  grindRow->setVerticalSpacing(2);
  grindRow->setRowWrapPolicy(QFormLayout::WrapLongRows);
  grindRow->addRow(lbRoll, edRoll);
  grindRow->addRow(lbDiameterBefore, edDiameterBefore);
  grindRow->addRow(lbDiameterAfter, edDiameterAfter);

  // The shape: its choice, then the fields of the chosen one only, in a grid as narrow as
  // the grind's fields, so that no shape widens the panel past a shop panel's screen. The
  // coefficients go two a row, each named, and read a1 to a5 in the Tab order.
  auto* shapeGrid = new QGridLayout;
  shapeGrid->setContentsMargins(0, 0, 0, 0);
  shapeGrid->setVerticalSpacing(2);
  lbShape->setWordWrap(true);
  lbShapeAngle->setWordWrap(true);
  lbShapeCoefficients->setWordWrap(true);
  shapeGrid->addWidget(lbShape, 0, 0, 1, 2);
  shapeGrid->addWidget(cbShape, 0, 2, 1, 2, Qt::AlignLeft);
  shapeGrid->addWidget(lbShapeAngle, 1, 0, 1, 2);
  shapeGrid->addWidget(edShapeAngle, 1, 2, 1, 2, Qt::AlignLeft);
  shapeGrid->addWidget(btShapeTable, 2, 0, 1, 4, Qt::AlignLeft);
  shapeGrid->addWidget(btShapeImport, 3, 0, 1, 4, Qt::AlignLeft);
  shapeGrid->addWidget(lbShapeCoefficients, 4, 0, 1, 4);
  for (std::size_t i = 0; i < edShapeCoefficients.size(); ++i) {
    const int row = 5 + static_cast<int>(i / 2), column = 2 * static_cast<int>(i % 2);
    shapeGrid->addWidget(lbShapeTerms[i], row, column);
    shapeGrid->addWidget(edShapeCoefficients[i], row, column + 1, Qt::AlignLeft);
  }
  shapeGrid->setColumnStretch(3, 1);

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName(QStringLiteral("spMeasuring"));
  splitter_->setChildrenCollapsible(false);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 24, 10, 10);
  column->addLayout(toleranceRow);
  column->addLayout(grindRow);
  column->addLayout(shapeGrid);
  column->addWidget(lbShapePost);
  column->addWidget(lbReadingsPost);  // a line of its own, below the fields it speaks of
  column->addWidget(lbVerdict);
  column->addWidget(lbFit);
  MakeGaugeBar();
  column->addWidget(gaugeBar);
  column->addWidget(splitter_, 1);
  if (onBuilt) onBuilt();
  ShowShape();
  UpdateVisibility();
}

void MeasuringPanel::UpdateVisibility() {
  if (lbTolerance == nullptr) return;
  for (QWidget* w :
       {static_cast<QWidget*>(lbTolerance), static_cast<QWidget*>(edTolerance),
        static_cast<QWidget*>(lbToleranceUnit), static_cast<QWidget*>(lbReadingsPost),
        static_cast<QWidget*>(lbVerdict), static_cast<QWidget*>(lbFit),
        static_cast<QWidget*>(lbRoll), static_cast<QWidget*>(edRoll),
        static_cast<QWidget*>(lbDiameterBefore), static_cast<QWidget*>(edDiameterBefore),
        static_cast<QWidget*>(lbDiameterAfter), static_cast<QWidget*>(edDiameterAfter)}) {
    w->setVisible(measurementShown_);
  }
  const ShapeKind kind = session_.Inputs().shape().kind;
  const auto shown = [this](QWidget* w, bool visible) {
    w->setVisible(measurementShown_ && visible);
  };
  shown(lbShape, true);
  shown(cbShape, true);
  shown(lbShapePost, true);
  shown(lbShapeAngle, kind == ShapeKind::kCosine);
  shown(edShapeAngle, kind == ShapeKind::kCosine);
  shown(lbShapeCoefficients, kind == ShapeKind::kPolynomial);
  for (QLineEdit* field : edShapeCoefficients) shown(field, kind == ShapeKind::kPolynomial);
  for (QLabel* term : lbShapeTerms) shown(term, kind == ShapeKind::kPolynomial);
  shown(btShapeTable, kind == ShapeKind::kPointTable);
  shown(btShapeImport, kind == ShapeKind::kPointTable);
  if (tbReadings != nullptr) tbReadings->setVisible(measurementShown_);
  gaugeBar->setVisible(gaugeBar->hasGauge());
  const bool plotted = pvCrown != nullptr && pvCrown->isVisibleTo(this);
  setVisible(measurementShown_ || plotted || gaugeBar->hasGauge());
}

void MeasuringPanel::ShowMeasurement(bool shown) {
  measurementShown_ = shown;
  if (shown) EnsureBuilt();
  if (shown && tbReadings == nullptr) MakeReadingTable();
  UpdateVisibility();
}

ReadingTable* MeasuringPanel::MakeReadingTable() {
  tbReadings = new ReadingTable(this);
  tbReadings->setObjectName(QStringLiteral("tbReadings"));
  tbReadings->setFont(ShopFont(11));
  // A number is never cut to "+0...": where the panel is narrow the table scrolls.
  tbReadings->horizontalHeader()->setMinimumSectionSize(
      tbReadings->fontMetrics().horizontalAdvance(QStringLiteral("-00.000")) + 10);
  tbReadings->setMinimumHeight(120);
  // Its columns never set the window's least width: where room is short it scrolls.
  tbReadings->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  splitter_->insertWidget(0, tbReadings);
  splitter_->setStretchFactor(0, 3);
  tbReadings->onReading = [this](int row, Side side, const QString& text) {
    bool accepted = false;
    Guarded(this, [&] { accepted = ReadingEntered(row, side, text); });
    return accepted;
  };
  tbReadings->onRevert = [this](int row, Side side) {
    session_.Measuring().RevertReading(static_cast<std::size_t>(row), side);
    lbReadingsPost->clear();
    if (onStateChanged) onStateChanged();
  };
  tbReadings->onPastLast = [this] {
    if (onPastLast) onPastLast();
  };
  tbReadings->onCopy = [this] { Guarded(this, [this] { CopyReadings(); }); };
  if (onControlMade) onControlMade(tbReadings);
  ApplyTexts();
  FillReadingTable();
  return tbReadings;
}

void MeasuringPanel::ApplyTexts() {
  if (lbTolerance == nullptr) return;
  const std::uint32_t language = session_.language();
  const auto text = [language](TextId id) { return FromCp1250(TextTable(id, language)); };
  lbShape->setText(text(txShape));
  const TextId names[kShapeKindCount] = {txShapeCircle, txShapeCosine, txShapePolynomial,
                                         txShapeTable};
  for (int i = 0; i < kShapeKindCount; ++i) cbShape->setItemText(i, text(names[i]));
  lbShapeAngle->setText(text(txShapeAngle));
  lbShapeCoefficients->setText(text(txShapeCoefficient));
  btShapeTable->setText(text(txShapeEditTable));
  btShapeImport->setText(text(txShapeImportCsv));
  // "circle only" beside D, VK and RK, and the shape's message, in the new language.
  ApplyShapeChange(session_.Inputs().ShapeNow());
  if (tbReadings != nullptr) {
    tbReadings->SetHeadings(SheetHeadings(session_.language()));
    ShowSummary();
  }
  ShowPlot();
}

void MeasuringPanel::FillReadingTable() {
  if (tbReadings == nullptr) return;
  tbReadings->SetRows(session_.Measuring().Sheet().rows);
  ShowSummary();
}

void MeasuringPanel::ShowReadingRow(int row) {
  tbReadings->SetRow(row, session_.Measuring().Row(static_cast<std::size_t>(row)));
}

void MeasuringPanel::ShowSummary() {
  const SheetVerdict verdict = session_.Measuring().VerdictLines();
  lbVerdict->setText(FromCp1250(verdict.verdictLine));
  const Qt::GlobalColor colour = verdict.verdict == Verdict::kOut      ? Qt::red
                                 : verdict.verdict == Verdict::kWithin ? Qt::darkGreen
                                                                       : Qt::black;
  SetTextColour(lbVerdict, colour);
  lbFit->setText(FromCp1250(verdict.fitLine));
  ShowPlot();
}

void MeasuringPanel::ShowPlot() {
  PlotSeries series = session_.Measuring().Plot();
  if (series.halfLength <= 0 && pvCrown == nullptr) return;  // made when first needed
  // Building the panel applies its texts, which shows the plot: build first, then look.
  EnsureBuilt();
  if (pvCrown == nullptr) {
    pvCrown = new PlotView(this);
    pvCrown->setObjectName(QStringLiteral("pvCrown"));
    pvCrown->setFont(ShopFont(11));
    pvCrown->setMinimumHeight(140);
    splitter_->addWidget(pvCrown);
    splitter_->setStretchFactor(splitter_->indexOf(pvCrown), 2);
  }
  pvCrown->setVisible(series.halfLength > 0);
  pvCrown->SetSeries(std::move(series));
  UpdateVisibility();
}

bool MeasuringPanel::ReadingEntered(int row, Side side, const QString& text) {
  if (traceHandler) traceHandler("ReadingEntered", tbReadings);
  const ValueEntry entry =
      session_.Measuring().EnterReading(static_cast<std::size_t>(row), side, ToCp1250(text));
  lbReadingsPost->setText(FromCp1250(entry.message));
  if (onStateChanged) onStateChanged();
  if (!entry.accepted) return false;
  ShowReadingRow(row);
  ShowSummary();
  return true;
}

void MeasuringPanel::edToleranceExit() {
  if (traceHandler) traceHandler("edToleranceExit", edTolerance);
  const ValueEntry entry = session_.Measuring().SetTolerance(ToCp1250(edTolerance->text()));
  lbReadingsPost->setText(FromCp1250(entry.message));
  if (onStateChanged) onStateChanged();
  if (!entry.accepted) return;
  edTolerance->setText(FromCp1250(entry.shown));
  FillReadingTable();  // every mark follows the tolerance
}

void MeasuringPanel::ShowReopenedRoll(const RollEntries& roll) {
  EnsureBuilt();
  QString message;
  for (auto [edit, entry] : {std::pair{edRoll, &roll.rollId},
                             {edDiameterBefore, &roll.diameterBefore},
                             {edDiameterAfter, &roll.diameterAfter}}) {
    edit->setText(FromCp1250(entry->shown));
    if (message.isEmpty()) message = FromCp1250(entry->message);
  }
  lbReadingsPost->setText(message);
  if (onStateChanged) onStateChanged();
}

void MeasuringPanel::ApplyEntry(QLineEdit* edit, const ValueEntry& entry) {
  lbReadingsPost->setText(FromCp1250(entry.message));
  if (entry.accepted) edit->setText(FromCp1250(entry.shown));
  if (onStateChanged) onStateChanged();
}

void MeasuringPanel::edRollExit() {
  if (traceHandler) traceHandler("edRollExit", edRoll);
  ApplyEntry(edRoll, session_.Measuring().SetRollId(ToCp1250(edRoll->text())));
}

void MeasuringPanel::edDiameterBeforeExit() {
  if (traceHandler) traceHandler("edDiameterBeforeExit", edDiameterBefore);
  ApplyEntry(edDiameterBefore,
             session_.Measuring().SetDiameterBefore(ToCp1250(edDiameterBefore->text())));
}

void MeasuringPanel::edDiameterAfterExit() {
  if (traceHandler) traceHandler("edDiameterAfterExit", edDiameterAfter);
  ApplyEntry(edDiameterAfter,
             session_.Measuring().SetDiameterAfter(ToCp1250(edDiameterAfter->text())));
}

void MeasuringPanel::ShowShape() {
  if (cbShape == nullptr) return;
  const ShapeFields fields = session_.Inputs().ShapeFieldTexts();
  cbShape->setCurrentIndex(static_cast<int>(fields.kind));
  edShapeAngle->setText(FromCp1250(fields.angle));
  for (std::size_t i = 0; i < edShapeCoefficients.size(); ++i) {
    edShapeCoefficients[i]->setText(FromCp1250(fields.coefficients[i]));
  }
  ShowShapeMessage(fields.message);
  UpdateVisibility();
}

void MeasuringPanel::ShowShapeMessage(const std::string& cp1250Message) {
  if (lbShapePost != nullptr) lbShapePost->setText(FromCp1250(cp1250Message));
}

void MeasuringPanel::ApplyShapeChange(const ShapeChange& change) {
  ShowShapeMessage(change.message);
  UpdateVisibility();
  if (onShapeChanged) onShapeChanged(change);
  if (change.pointsChanged) FillReadingTable();
  ShowSummary();
  if (onStateChanged) onStateChanged();
}

void MeasuringPanel::cbShapeChanged(int index) {
  if (traceHandler) traceHandler("cbShapeChanged", cbShape);
  if (index < 0 || index >= kShapeKindCount) return;
  ApplyShapeChange(session_.Inputs().ChooseShape(static_cast<ShapeKind>(index)));
  ShowShape();
}

void MeasuringPanel::edShapeAngleExit() {
  if (traceHandler) traceHandler("edShapeAngleExit", edShapeAngle);
  const ShapeChange change = session_.Inputs().SetShapeAngle(ToCp1250(edShapeAngle->text()));
  if (change.accepted) edShapeAngle->setText(FromCp1250(change.shown));
  ApplyShapeChange(change);
}

void MeasuringPanel::edShapeCoefficientExit(std::size_t index) {
  QLineEdit* field = edShapeCoefficients.at(index);
  if (traceHandler) traceHandler("edShapeCoefficientExit", field);
  const ShapeChange change = session_.Inputs().SetShapeCoefficient(index, ToCp1250(field->text()));
  if (change.accepted) field->setText(FromCp1250(change.shown));
  ApplyShapeChange(change);
}

void MeasuringPanel::btShapeTableClick() {
  if (traceHandler) traceHandler("btShapeTableClick", btShapeTable);
  PointTableDialog dialog(session_, this);
  dialog.onChooseFile = onChooseTableFile;
  dialog.onChanged = [this](const ShapeChange& change) {
    if (change.accepted) ApplyShapeChange(change);
  };
  dialog.exec();
}

void MeasuringPanel::btShapeImportClick() {
  if (traceHandler) traceHandler("btShapeImportClick", btShapeImport);
  if (!onChooseTableFile) return;
  const std::optional<QString> path = onChooseTableFile();
  if (!path) return;
  ApplyShapeChange(session_.Inputs().ImportPointTable(ToUtf8(*path)));
}

void MeasuringPanel::CopyReadings() {
  if (tbReadings == nullptr) return;
  const std::string text = session_.Measuring().CopyRows(tbReadings->SelectedRows());
  QApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace brimtal

namespace brimtal {

std::array<QWidget*, 14> MeasuringPanel::TabStops() const {
  // The shape is drawn below the grind's fields and above the table.
  return {edTolerance,
          edRoll,
          edDiameterBefore,
          edDiameterAfter,
          cbShape,
          edShapeAngle,
          edShapeCoefficients[0],
          edShapeCoefficients[1],
          edShapeCoefficients[2],
          edShapeCoefficients[3],
          edShapeCoefficients[4],
          btShapeTable,
          btShapeImport,
          tbReadings};
}

std::array<std::pair<CaptionTarget, QWidget*>, 6> MeasuringPanel::CaptionControls() const {
  using T = CaptionTarget;
  return {{{T::lbTolerance, lbTolerance},
           {T::lbToleranceUnit, lbToleranceUnit},
           {T::lbReadingsPost, lbReadingsPost},
           {T::lbRoll, lbRoll},
           {T::lbDiameterBefore, lbDiameterBefore},
           {T::lbDiameterAfter, lbDiameterAfter}}};
}

void MeasuringPanel::FilterKeysThrough(QObject* filter) {
  // Enter in any field, the shape's among them, accepts it and moves on.
  for (QWidget* control : TabStops()) {
    if (control != nullptr && control != tbReadings) control->installEventFilter(filter);
  }
}

bool MeasuringPanel::LeaveField(QWidget* control) {
  if (control == edTolerance) {
    edToleranceExit();
  } else if (control == edRoll) {
    edRollExit();
  } else if (control == edDiameterBefore) {
    edDiameterBeforeExit();
  } else if (control == edDiameterAfter) {
    edDiameterAfterExit();
  } else {
    // The shape's fields check themselves as they are finished.
    return control->parentWidget() == this;
  }
  return true;
}

bool MeasuringPanel::IsLastGrindField(const QWidget* control) const {
  return control != nullptr && control == edDiameterAfter;
}

bool MeasuringPanel::IsReadingTable(const QWidget* control) const {
  return control != nullptr && control == tbReadings;
}

bool MeasuringPanel::EnterFirstReading() {
  if (tbReadings == nullptr || !tbReadings->isVisible()) return false;
  tbReadings->EnterFirstReading();
  return true;
}

void MeasuringPanel::ShowTolerance(const QString& text) {
  EnsureBuilt();
  edTolerance->setText(text);
  lbReadingsPost->clear();
}

}  // namespace brimtal
