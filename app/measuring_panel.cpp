#include "measuring_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include "error_box.h"
#include "gauge_bar.h"
#include "plot_view.h"
#include "qt_text.h"
#include "reading_table.h"
#include "session/gauge_texts.h"
#include "session/session.h"
#include "shape_editor.h"
#include "shop_look.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name) {
  return ShopLabel(parent, QLatin1String(name));
}

}  // namespace

// Starts hidden and without child controls. UpdateVisibility brings the panel up once it has been
// built and has something to show.
MeasuringPanel::MeasuringPanel(Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("pnMeasuring"));
  hide();
}

void MeasuringPanel::EnsureBuilt() {
  // Made when first needed: most starts show no measurement before the first paint.
  if (lbTolerance != nullptr) return;
  lbTolerance = MakeLabel(this, "lbTolerance");
  const auto edit = [this](const char* name, int width) {
    return ShopField(this, QLatin1String(name), width);
  };
  edTolerance = edit("edTolerance", 100);
  lbToleranceUnit = MakeLabel(this, "lbToleranceUnit");
  lbRoll = MakeLabel(this, "lbRoll");
  edRoll = edit("edRoll", 180);
  edRoll->setMaxLength(32);
  lbDiameterBefore = MakeLabel(this, "lbDiameterBefore");
  edDiameterBefore = edit("edDiameterBefore", 100);
  lbDiameterAfter = MakeLabel(this, "lbDiameterAfter");
  edDiameterAfter = edit("edDiameterAfter", 100);
  lbReadingsPost = MakeLabel(this, "lbReadingsPost");
  SetTextColour(lbReadingsPost, Qt::red);
  shapeEditor_ = new ShapeEditor(session_, this);
  shapeEditor_->onChanged = [this](const ShapeChange& change) { ApplyShapeChange(change); };
  shapeEditor_->onChooseTableFile = [this] {
    return onChooseTableFile ? onChooseTableFile() : std::nullopt;
  };
  shapeEditor_->traceHandler = [this](const char* handler, QWidget* control) {
    if (traceHandler) traceHandler(handler, control);
  };
  // The verdict and the fitted crown each on a line of their own, wrapped where the
  // panel is narrow, so that both stay whole at every width.
  lbVerdict = MakeLabel(this, "lbVerdict");
  // The fit and, below it, the next pass: one label, laid out once for what a reading
  // changes.
  lbFit = MakeLabel(this, "lbFit");
  // Asked for with the mouse or Ctrl+Shift+K from anywhere in the window; off the Tab
  // chain, which runs from the table on to Open and the documents.
  cbShowCorrection = new QCheckBox(this);
  cbShowCorrection->setObjectName(QStringLiteral("cbShowCorrection"));
  cbShowCorrection->setFocusPolicy(Qt::ClickFocus);
  connect(cbShowCorrection, &QCheckBox::toggled, this, [this] { ShowPlot(); });
  auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), this);
  toggle->setContext(Qt::WindowShortcut);
  connect(toggle, &QShortcut::activated, this, [this] {
    if (cbShowCorrection->isEnabled()) cbShowCorrection->toggle();
  });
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

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName(QStringLiteral("spMeasuring"));
  splitter_->setChildrenCollapsible(false);

  auto* column = new QVBoxLayout(this);
  // Narrow at the sides: on a 1280 px screen every column of the reading table fits.
  column->setContentsMargins(4, 24, 4, 10);
  column->addLayout(toleranceRow);
  column->addLayout(grindRow);
  column->addWidget(shapeEditor_);
  column->addWidget(lbReadingsPost);  // a line of its own, below the fields it speaks of
  column->addWidget(lbVerdict);
  auto* fitRow = new QHBoxLayout;
  fitRow->setContentsMargins(0, 0, 0, 0);
  fitRow->addWidget(lbFit, 1);
  fitRow->addWidget(cbShowCorrection, 0, Qt::AlignTop);
  column->addLayout(fitRow);
  MakeGaugeBar();
  column->addWidget(gaugeBar);
  column->addWidget(splitter_, 1);
  if (onBuilt) onBuilt();
  ShowShape();
  UpdateVisibility();
}

void MeasuringPanel::UpdateVisibility() {
  if (lbTolerance == nullptr) return;
  // The measurement shows while Calculate is offered: the session's state, not a copy.
  const bool shown = session_.Inputs().CalculateOffered();
  for (QWidget* w :
       {static_cast<QWidget*>(lbTolerance), static_cast<QWidget*>(edTolerance),
        static_cast<QWidget*>(lbToleranceUnit), static_cast<QWidget*>(lbReadingsPost),
        static_cast<QWidget*>(lbVerdict), static_cast<QWidget*>(lbFit),
        static_cast<QWidget*>(lbRoll), static_cast<QWidget*>(edRoll),
        static_cast<QWidget*>(lbDiameterBefore), static_cast<QWidget*>(edDiameterBefore),
        static_cast<QWidget*>(lbDiameterAfter), static_cast<QWidget*>(edDiameterAfter)}) {
    w->setVisible(shown);
  }
  // The correction is offered with a fit, as the last summary said; never without the
  // measurement.
  if (!shown) {
    cbShowCorrection->hide();
    cbShowCorrection->setEnabled(false);
  }
  shapeEditor_->ShowForMeasurement();
  if (tbReadings != nullptr) tbReadings->setVisible(shown);
  gaugeBar->setVisible(gaugeBar->hasGauge());
  const bool plotted = pvCrown != nullptr && session_.Inputs().PlotOffered();
  setVisible(shown || plotted || gaugeBar->hasGauge());
}

void MeasuringPanel::ShowMeasurement() {
  const bool shown = session_.Inputs().CalculateOffered();
  if (shown) EnsureBuilt();
  if (shown && tbReadings == nullptr) MakeReadingTable();
  UpdateVisibility();
}

ReadingTable* MeasuringPanel::MakeReadingTable() {
  tbReadings = new ReadingTable(this);
  tbReadings->setObjectName(QStringLiteral("tbReadings"));
  tbReadings->setFont(ShopFont(11));
  // A number is never cut to "+0...": where the panel is narrow the table scrolls.
  tbReadings->SetNumberWidth(
      tbReadings->fontMetrics().horizontalAdvance(QStringLiteral("-00.000")) + 6);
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
  tbReadings->onStray = [this](const QString& typed) {
    lbReadingsPost->setText(FromCp1250(NoCellText(ToCp1250(typed), session_.language())));
  };
  if (onControlMade) onControlMade(tbReadings);
  ApplyTexts();
  FillReadingTable();
  return tbReadings;
}

void MeasuringPanel::ApplyTexts() {
  if (lbTolerance == nullptr) return;
  cbShowCorrection->setText(FromCp1250(TextTable(txShowCorrection, session_.language())));
  cbShowCorrection->setToolTip(QStringLiteral("Ctrl+Shift+K"));
  shapeEditor_->NameShapes();
  // "circle only" beside D, VK and RK, and the shape's message, in the new language.
  ApplyShapeChange(session_.Inputs().ShapeNow());
  if (tbReadings != nullptr) {
    tbReadings->SetHeadings(ShortSheetHeadings(session_.language(), false, session_.units()),
                            SheetHeadings(session_.language(), false, session_.units()));
    ShowSummary();  // with the plot
  } else {
    ShowPlot();
  }
}

// Replaces all rows, for changes that can touch every mark. Before the table exists this does
// nothing, and MakeReadingTable fills it when it is made.
void MeasuringPanel::FillReadingTable() {
  if (tbReadings == nullptr) return;
  tbReadings->SetRows(session_.Measuring().Sheet().rows);
  ShowSummary();
}

void MeasuringPanel::ShowReadingChange(int row) {
  // One evaluation for what one reading changes: its row, the verdict and the plot.
  SheetChange change = session_.Measuring().Change(static_cast<std::size_t>(row));
  tbReadings->SetRow(row, change.row);
  ShowSummary(std::move(change.summary));
}

void MeasuringPanel::ShowSummary() {
  ShowSummary(session_.Measuring().Summary());
}

void MeasuringPanel::ShowSummary(SheetSummary summary) {
  const SheetVerdict& verdict = summary.verdict;
  lbVerdict->setText(FromCp1250(verdict.verdictLine));
  const Qt::GlobalColor colour = verdict.verdict == Verdict::kOut      ? Qt::red
                                 : verdict.verdict == Verdict::kWithin ? Qt::darkGreen
                                                                       : Qt::black;
  SetTextColour(lbVerdict, colour);
  lbFit->setText(FromCp1250(verdict.nextPassLine.empty()
                                ? verdict.fitLine
                                : verdict.fitLine + "\n" + verdict.nextPassLine));
  // Only with a fit: an empty line would cost the smallest screens their room.
  const bool nextPass = session_.Inputs().CalculateOffered() && !verdict.nextPassLine.empty();
  cbShowCorrection->setVisible(nextPass);
  cbShowCorrection->setEnabled(nextPass);
  ShowPlot(std::move(summary.plot));
}

void MeasuringPanel::ShowPlot() {
  ShowPlot(session_.Measuring().Plot());
}

void MeasuringPanel::ShowPlot(PlotSeries series) {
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
  if (cbShowCorrection->isChecked()) {
    series.correction = session_.Correction().Curve();
    series.texts.correction = TextTable(txLegendCorrection, session_.language());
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
  ShowReadingChange(row);
  return true;
}

void MeasuringPanel::edToleranceExit() {
  if (traceHandler) traceHandler("edToleranceExit", edTolerance);
  const ValueEntry entry = session_.Measuring().SetTolerance(ToCp1250(edTolerance->text()));
  lbReadingsPost->setText(FromCp1250(entry.message));
  if (onStateChanged) onStateChanged();
  if (!entry.accepted) return;
  // The field takes the session's wording of the value in place of what was typed. After a refusal
  // this is not reached, and the typed text stays for correction.
  edTolerance->setText(FromCp1250(entry.shown));
  FillReadingTable();  // every mark follows the tolerance
}

// Fills the three fields from a stored roll, building the panel if needed. Unlike ApplyEntry it
// sets each text even when its entry carries a message. There is one line for messages, so the
// first counts: if both diameters have one, that of the diameter before is shown.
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

// Shared by the roll ID and the two diameters. An accepted entry is shown as the session words it,
// a refused one stays as typed beside its message, and the owner is told in both cases.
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

// Can be called before the panel is built, when it does nothing; EnsureBuilt calls it again at its
// end, so the shape is not missed.
void MeasuringPanel::ShowShape() {
  if (shapeEditor_ == nullptr) return;
  shapeEditor_->ShowShape();
  UpdateVisibility();
}

void MeasuringPanel::ShowShapeMessage(const std::string& cp1250Message) {
  if (shapeEditor_ != nullptr) shapeEditor_->ShowMessage(cp1250Message);
}

// The message and visibility come first, then the owner, and only then the readings, so what
// onShapeChanged does is already in effect when the rows are drawn. The table is refilled only if
// the measuring points moved. The summary is shown in any case, as the verdict can change with the
// shape alone.
void MeasuringPanel::ApplyShapeChange(const ShapeChange& change) {
  ShowShapeMessage(change.message);
  UpdateVisibility();
  if (onShapeChanged) onShapeChanged(change);
  if (change.pointsChanged) FillReadingTable();
  ShowSummary();
  if (onStateChanged) onStateChanged();
}

void MeasuringPanel::CopyReadings() {
  if (tbReadings == nullptr) return;
  const std::string text = session_.Measuring().CopyRows(tbReadings->SelectedRows());
  // This text is UTF-8, unlike the messages elsewhere in the panel, which are converted from code
  // page 1250.
  QApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace brimtal

namespace brimtal {

// The order in which Tab goes through the panel: four fields at 0 to 3, the shape's controls from
// 4, the table at 13. That leaves room for nine shape controls, 4 to 12; a tenth would be
// overwritten by the table, and more would run past the array. Places not filled are null, and
// callers have to skip them.
std::array<QWidget*, 14> MeasuringPanel::TabStops() const {
  std::array<QWidget*, 14> stops{edTolerance, edRoll, edDiameterBefore, edDiameterAfter};
  // The shape is drawn below the grind's fields and above the table.
  if (shapeEditor_ != nullptr) {
    const auto shape = shapeEditor_->TabStops();
    std::copy(shape.begin(), shape.end(), stops.begin() + 4);
  }
  stops.back() = tbReadings;
  return stops;
}

// Only for a built panel: the gauge bar and the shape editor are used without a test.
std::vector<std::pair<CaptionTarget, QWidget*>> MeasuringPanel::CaptionControls() const {
  using T = CaptionTarget;
  std::vector<std::pair<T, QWidget*>> controls = {{T::lbTolerance, lbTolerance},
                                                  {T::lbToleranceUnit, lbToleranceUnit},
                                                  {T::lbReadingsPost, lbReadingsPost},
                                                  {T::lbRoll, lbRoll},
                                                  {T::lbDiameterBefore, lbDiameterBefore},
                                                  {T::lbDiameterAfter, lbDiameterAfter},
                                                  {T::btRead, gaugeBar->ReadCaptionControl()}};
  const auto shape = shapeEditor_->CaptionControls();
  controls.insert(controls.end(), shape.begin(), shape.end());
  return controls;
}

void MeasuringPanel::FilterKeysThrough(QObject* filter) {
  // Enter in any field, the shape's among them, accepts it and moves on.
  for (QWidget* control : TabStops()) {
    // The table is left out because it handles its own keys and reports through onPastLast when
    // the entry moves beyond its end.
    if (control != nullptr && control != tbReadings) control->installEventFilter(filter);
  }
}

// Checks the field being left and tells whether the control belongs to this panel. The four fields
// are entered into the session here; for other controls of the panel or the shape editor the
// answer is true and nothing else happens. The control must not be null.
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
    return control->parentWidget() == this ||
           (shapeEditor_ != nullptr && shapeEditor_->isAncestorOf(control));
  }
  return true;
}

// The null test matters before the panel is built: with no focused control and no field yet, two
// null pointers would compare equal.
bool MeasuringPanel::IsLastGrindField(const QWidget* control) const {
  return control != nullptr && control == edDiameterAfter;
}

bool MeasuringPanel::IsReadingTable(const QWidget* control) const {
  return control != nullptr && control == tbReadings;
}

bool MeasuringPanel::EnterFirstReading() {
  if (tbReadings == nullptr || !session_.Inputs().CalculateOffered()) return false;
  tbReadings->EnterFirstReading();
  return true;
}

void MeasuringPanel::ShowInUnits() {
  if (!Built()) return;
  const Measurement& measuring = session_.Measuring();
  for (auto [edit, text] : {std::pair{edTolerance, measuring.ToleranceText()},
                            {edDiameterBefore, measuring.DiameterBeforeText()},
                            {edDiameterAfter, measuring.DiameterAfterText()}}) {
    if (!text.empty()) edit->setText(FromCp1250(text));
  }
  ApplyTexts();  // the table's headings name the units, and the plot and summary follow
  FillReadingTable();
  if (shapeEditor_ != nullptr) shapeEditor_->ShowInUnits();
}

// Puts the text in the field without entering it into the session, so the caller has to pass a
// tolerance that the session already holds. The marks in the table are not redrawn here.
void MeasuringPanel::ShowTolerance(const QString& text) {
  EnsureBuilt();
  edTolerance->setText(text);
  lbReadingsPost->clear();
}

}  // namespace brimtal
