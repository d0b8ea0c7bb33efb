/*
 * Lets the user choose a study, asks the session for it and shows the answer as labels, tables and
 * charts. A changed choice leads to Study, which hands the choices to the session's Studies
 * object; the callback registered there leads to Show, which fills the widgets from the view.
 * Changing only the characteristic goes straight to Show, since the view already holds them all.
 * The plot keeps no data of its own: it reads the page's view and chosen characteristic whenever
 * it paints or looks for a point. WritePdf gives a copy of that view to the document painter.
 */
#include "capability_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

#include "capability_document.h"
#include "cell_table_model.h"
#include "control_chart_painter.h"
#include "data_label.h"
#include "date_field.h"
#include "file_dialog.h"
#include "geometry/shape_text.h"
#include "histogram_painter.h"
#include "history_read.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "session/history_texts.h"
#include "session/measuring_sheet.h"
#include "session/session.h"
#include "shop_look.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// Both end days count, so the period first offered covers 91 calendar days.
constexpr int kDefaultDays = 90;
// Serves the date fields' display as well as the text dates in Chosen, which end up in the
// proposed file name.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A process out of control is as red as one that is not capable. kNone leaves the switch and gets
// black, as would a value outside the enum.
QColor VerdictColour(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kCapable:
      return QColor(0, 128, 0);
    case VerdictKind::kMarginal:
      return QColor(190, 110, 0);
    case VerdictKind::kNotCapable:
    case VerdictKind::kNotInControl:
      return QColor(200, 0, 0);
    case VerdictKind::kNone:
      break;
  }
  return QColor(Qt::black);
}

// The individuals chart along the top, the moving ranges below it, the histogram beside
// both.
struct PlotAreas {
  QRectF individuals, movingRanges, histogram;
};

// Divides the widget for painting and for the tooltip's search alike. For 1000 by 416: the charts'
// share is 680 wide, the individuals get (416 - 16) * 0.6 = 240 in height and the moving ranges
// the remaining 160, each 664 wide; the histogram starts at x = 680 and is 312 by 400.
PlotAreas AreasOf(const QRectF& whole) {
  const double gap = 8;
  const double charts = whole.width() * 0.68;
  const double individuals = (whole.height() - 2 * gap) * 0.6;
  return {QRectF(whole.left() + gap, whole.top() + gap, charts - 2 * gap, individuals),
          QRectF(whole.left() + gap, whole.top() + gap + individuals, charts - 2 * gap,
                 whole.height() - 2 * gap - individuals),
          QRectF(whole.left() + charts, whole.top() + gap, whole.width() - charts - gap,
                 whole.height() - 2 * gap)};
}

class CapabilityPlot : public QWidget {
 public:
  // The page passes itself in while its own constructor is still running, so only the reference
  // may be stored here; nothing may be read through it yet.
  CapabilityPlot(Session& session, const CapabilityPage& page, QWidget* parent)
      : QWidget(parent), session_(session), page_(page) {
    setObjectName(QStringLiteral("pvCapability"));
    setMinimumHeight(260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const CharacteristicView& c = Shown();
    const PlotAreas areas = AreasOf(QRectF(rect()));
    PaintControlChart(painter, areas.individuals, c.individuals);
    PaintControlChart(painter, areas.movingRanges, c.movingRanges);
    PaintHistogram(painter, areas.histogram, c.histogram);
  }

  // A point's date, roll and value under the pointer.
  bool event(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const Capability* capability = session_.Studies().shown();
    // Searches the rectangle that paintEvent drew into, computed by the same AreasOf call, so
    // pointer and picture agree. Without a study there is nothing to search.
    const std::optional<std::size_t> point =
        capability ? PointNear(font(), AreasOf(QRectF(rect())).individuals, Shown().individuals,
                               help->pos())
                   : std::nullopt;
    if (!point) {
      // Away from a point an earlier tooltip is taken down. The event is ignored but reported as
      // handled, so QWidget's own tooltip handling does not run.
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    QString text = FromCp1250(PointText(*capability, page_.shownCharacteristic(), *point));
    // The flags are a view that need not end in a zero byte, which is why the length is passed
    // along when they become a QString.
    const std::string_view flags = Shown().individuals.FlagsAt(*point);
    if (!flags.empty()) {
      text += QStringLiteral("   ") + FromCp1250(TextTable(txRule, session_.language())) +
              QLatin1Char(' ') +
              QString::fromLatin1(flags.data(), static_cast<qsizetype>(flags.size()));
    }
    QToolTip::showText(help->globalPos(), text, this);
    return true;
  }

 private:
  // The view has to hold an entry for the chosen characteristic even before a study is answered,
  // since paintEvent comes through here without asking.
  const CharacteristicView& Shown() const {
    return page_.view().characteristics[static_cast<std::size_t>(page_.shownCharacteristic())];
  }

  Session& session_;
  const CapabilityPage& page_;
};

// A name for the file from the study: letters, digits, '-' and '_' only.
QString FileNameOf(const CapabilityStudy& study) {
  std::string name = "capability-" + (study.grinder.empty() ? std::string("all") : study.grinder) +
                     "-" + study.from + "-" + study.to;
  for (char& c : name) {
    // std::isalnum is undefined for negative values, hence the unsigned char. The test against
    // 0x80 keeps out bytes that some locales count as letters, so the result is plain ASCII.
    const auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) && u < 0x80) && c != '-' && c != '_') c = '_';
  }
  return QString::fromLatin1(name.c_str()) + QStringLiteral(".pdf");
}

}  // namespace

CapabilityPage::CapabilityPage(Session& session, FileDialog& fileDialog, QWidget* parent)
    : QWidget(parent), session_(session), fileDialog_(fileDialog) {
  setObjectName(QStringLiteral("pgCapability"));
  // Made in the order they are drawn, which is the order Tab takes.
  grinder_ = new QComboBox(this);
  grinder_->setObjectName(QStringLiteral("cbCapabilityGrinder"));
  // Item 0 stands for all grinders: its data is empty, and Refresh leaves it in place when it
  // replaces the rest. Its wording comes from ApplyTexts.
  grinder_->addItem(QString(), QString());
  shape_ = new QComboBox(this);
  shape_->setObjectName(QStringLiteral("cbCapabilityShape"));
  shape_->addItem(QString(), QString());
  for (int k = 0; k < kShapeKindCount; ++k) {
    // The shape's name is kept as data, apart from the translated text, so what Chosen returns
    // does not change with the language. Shape k sits at index k + 1, behind the entry for all
    // shapes.
    shape_->addItem(QString(), QString::fromLatin1(ShapeName(static_cast<ShapeKind>(k))));
  }
  const QDate today = QDate::currentDate();
  from_ = new DateField(today.addDays(-kDefaultDays), this);
  from_->setObjectName(QStringLiteral("deCapabilityFrom"));
  to_ = new DateField(today, this);
  to_->setObjectName(QStringLiteral("deCapabilityTo"));
  for (QDateEdit* date : {from_, to_}) {
    // The same digits on every PC, whatever its locale.
    date->setDisplayFormat(kDateFormat);
    date->setCalendarPopup(true);
  }
  rules_ = new QComboBox(this);
  rules_->setObjectName(QStringLiteral("cbCapabilityRules"));
  rules_->addItem(QString(), static_cast<int>(RuleSet::kWesternElectric));
  rules_->addItem(QString(), static_cast<int>(RuleSet::kNelson));
  characteristic_ = new QComboBox(this);
  characteristic_->setObjectName(QStringLiteral("cbCapabilityCharacteristic"));
  for (std::size_t c = 0; c < kCharacteristicCount; ++c) {
    // The index is the Characteristic value itself, and shownCharacteristic relies on that;
    // entries can't be reordered here alone.
    characteristic_->addItem(QString(), static_cast<int>(c));
  }
  pdf_ = new QPushButton(this);
  pdf_->setObjectName(QStringLiteral("btCapabilityPdf"));
  pdf_->setAutoDefault(false);
  scope_ = new QLabel(this);
  scope_->setObjectName(QStringLiteral("lbCapabilityScope"));
  summary_ = DataLabel(this, "lbCapabilitySummary");
  grinders_ = new QTableView(this);
  grinders_->setObjectName(QStringLiteral("tbCapabilityGrinders"));
  // Seven columns, to be kept in step with the headings in ApplyTexts and the cells in Show.
  grinderRows_ = new CellTableModel(7, grinders_);
  grinders_->setModel(grinderRows_);
  grinders_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grinders_->setSelectionMode(QAbstractItemView::SingleSelection);
  grinders_->setTabKeyNavigation(false);  // Tab leaves the table; arrows move in it
  grinders_->verticalHeader()->hide();
  grinders_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grinders_->setMaximumHeight(130);
  figures_ = DataLabel(this, "lbCapabilityFigures");
  figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  verdict_ = DataLabel(this, "lbCapabilityVerdict");
  corrections_ = DataLabel(this, "lbCapabilityCorrections");
  corrections_->setWordWrap(true);
  corrections_->hide();  // until a study finds corrections a grind followed
  plot_ = new CapabilityPlot(session_, *this, this);
  leftOut_ = new QListWidget(this);
  leftOut_->setObjectName(QStringLiteral("lsCapabilityLeftOut"));
  leftOut_->setMaximumHeight(90);
  problem_ = DataLabel(this, "lbCapabilityProblem");
  SetTextColour(problem_, Qt::red);

  // Two rows, so that the page fits a shop panel's 1280 px in every language: what is
  // studied, then how it is read. A long name in a choice never widens the window; the
  // second row has room for its two boxes' own words whole.
  for (QComboBox* box : {grinder_, shape_}) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
  }
  for (QComboBox* box : {rules_, characteristic_}) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  }
  auto* choice = new QHBoxLayout;
  auto* reading = new QHBoxLayout;
  const TextId captions[] = {txColGrinder, txShape,   txPeriodFrom,
                             txPeriodTo,   txRuleSet, txCharacteristic};
  QWidget* const fields[] = {grinder_, shape_, from_, to_, rules_, characteristic_};
  // captions and fields run in parallel, so entry i of both belongs to the same choice. The first
  // four go to the upper row, the other two to the lower.
  for (std::size_t i = 0; i < choiceLabels_.size(); ++i) {
    choiceLabels_[i] = {new QLabel(this), captions[i]};
    choiceLabels_[i].label->setBuddy(fields[i]);
    QHBoxLayout* row = i < 4 ? choice : reading;
    row->addWidget(choiceLabels_[i].label);
    row->addWidget(fields[i]);
  }
  choice->addStretch(1);
  choice->addWidget(pdf_);
  reading->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addLayout(reading);
  layout->addWidget(scope_);
  layout->addWidget(summary_);
  layout->addWidget(grinders_);
  layout->addWidget(corrections_);
  layout->addWidget(figures_);
  layout->addWidget(verdict_);
  layout->addWidget(plot_, 1);
  layout->addWidget(leftOut_);
  layout->addWidget(problem_);
  // As drawn: the first row to its PDF at the end, then the second row.
  QWidget* const order[] = {grinder_, shape_,          from_,     to_,     pdf_,
                            rules_,   characteristic_, grinders_, leftOut_};
  // Chains the widgets pairwise. It is needed because pdf_ was created after rules_ and
  // characteristic_ but comes before them on the page.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  // Connected only now, after the boxes were filled: the first item added to a combo box changes
  // its current index and would otherwise start a study during construction.
  const auto study = [this] { Guarded(this, [this] { Study(); }); };
  connect(grinder_, &QComboBox::currentIndexChanged, this, study);
  connect(shape_, &QComboBox::currentIndexChanged, this, study);
  connect(rules_, &QComboBox::currentIndexChanged, this, study);
  connect(characteristic_, &QComboBox::currentIndexChanged, this,
          [this] { Guarded(this, [this] { Show(); }); });
  connect(from_, &QDateEdit::dateChanged, this, [this, study](QDate from) {
    // A period never ends before it begins.
    if (to_->date() < from) to_->setDate(from);
    study();
  });
  connect(to_, &QDateEdit::dateChanged, this, [this, study](QDate to) {
    if (from_->date() > to) from_->setDate(to);
    study();
  });
  // The selection model is created by setModel, so this has to follow it. With no current row the
  // index is invalid and its row is -1, which must not be cast to an unsigned position.
  connect(grinders_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            Guarded(this, [this, current] {
              if (current.isValid()) {
                session_.Studies().ChooseGrinder(static_cast<std::size_t>(current.row()));
              }
            });
          });
  connect(pdf_, &QPushButton::clicked, this, [this] { Guarded(this, [this] { WritePdf(); }); });
  // The callback holds this page's pointer, so the destructor replaces it with an empty one;
  // otherwise the session could call into a destroyed page.
  session_.Studies().OnChanged([this] { Guarded(this, [this] { Show(); }); });
  ApplyTexts();
}

CapabilityPage::~CapabilityPage() {
  session_.Studies().OnChanged({});
}

const CapabilityView& CapabilityPage::view() const {
  return session_.Studies().view();
}

Characteristic CapabilityPage::shownCharacteristic() const {
  // A combo box without a current item reports -1; that is read as the first characteristic, so
  // callers can use the result as an index.
  return static_cast<Characteristic>(std::max(0, characteristic_->currentIndex()));
}

// Changes texts by index and leaves the items' data alone, so the choices stay as they were. The
// constructor calls it last, when every widget it touches exists.
void CapabilityPage::ApplyTexts() {
  const Language language = session_.language();
  const auto text = [language](TextId id) { return FromCp1250(TextTable(id, language)); };
  grinder_->setItemText(0, text(txAllGrinders));
  shape_->setItemText(0, text(txAllShapes));
  for (int k = 0; k < kShapeKindCount; ++k) {
    shape_->setItemText(k + 1, text(ShapeNameText(static_cast<ShapeKind>(k))));
  }
  rules_->setItemText(0, text(txRulesWesternElectric));
  rules_->setItemText(1, text(txRulesNelson));
  // In the order of the Characteristic values, one name for each; a new characteristic needs its
  // name here, or the loop reads past the array.
  const TextId names[] = {txCrownError, txColTaper, txLargestDeviationShare};
  for (int c = 0; c < static_cast<int>(kCharacteristicCount); ++c) {
    characteristic_->setItemText(c, text(names[c]));
  }
  for (const ChoiceLabel& choice : choiceLabels_) choice.label->setText(text(choice.id));
  pdf_->setText(text(txPdf));
  grinderRows_->SetHeadings({text(txColGrinder), QStringLiteral("n"),
                             QStringLiteral("Cpk ") + text(txColCrown),
                             QStringLiteral("Cpk ") + text(txColTaper), QStringLiteral("Cpu |dev|"),
                             text(txColVerdict), text(txRuleSet)});
  // What was read is worded anew; nothing is read again.
  if (studied_) session_.Studies().Reword();
}

// Empty grinder or shape text means all of them. The period's bounds in seconds are not set here;
// Study adds them, while WritePdf needs only the texts for a file name.
CapabilityStudy CapabilityPage::Chosen() const {
  return {grinder_->currentData().toString().toStdString(),
          shape_->currentData().toString().toStdString(),
          from_->date().toString(kDateFormat).toStdString(),
          to_->date().toString(kDateFormat).toStdString(),
          static_cast<RuleSet>(rules_->currentData().toInt())};
}

void CapabilityPage::Refresh() {
  session_.Studies().ReadGrinders(WhileOpen(this, [this](const HistoryResult& result, bool) {
    // If the read fails, the old list and the choice stay, and the study is still asked for below.
    if (result.ok()) {
      const QString chosen = grinder_->currentData().toString();
      // Removing and adding items moves the current index. Unblocked, that would start studies
      // with a half-filled list.
      const QSignalBlocker quiet(grinder_);
      while (grinder_->count() > 1) grinder_->removeItem(1);
      for (const std::string& name : session_.Studies().grinders()) {
        const QString utf8 = QString::fromStdString(name);
        grinder_->addItem(utf8, utf8);
      }
      // Finds the earlier choice by its data. A grinder no longer listed gives -1, which becomes
      // item 0, all grinders.
      grinder_->setCurrentIndex(std::max(0, grinder_->findData(chosen)));
    }
    Study();
  }));
}

void CapabilityPage::Study() {
  studied_ = true;
  CapabilityStudy chosen = Chosen();
  chosen.periodFrom = from_->date().startOfDay().toSecsSinceEpoch();
  // The last second of the end day, found as the next local midnight less one. Going through the
  // calendar instead of adding 86400 keeps it right when the clocks change: a day of 23 hours ends
  // 82799 seconds after it began.
  chosen.periodTo = to_->date().addDays(1).startOfDay().toSecsSinceEpoch() - 1;
  session_.Studies().Study(chosen,
                           {chosen.grinder, chosen.shape, chosen.periodFrom, chosen.periodTo});
}

// Runs after each change the session reports and after a change of characteristic. The problem
// text is set first, even without an answer; in that case the rest of the page keeps what it
// showed before.
void CapabilityPage::Show() {
  const CapabilityStudies& studies = session_.Studies();
  const Language language = session_.language();
  problem_->setText(FromCp1250(HistoryProblemText(studies.result(), language)));
  if (!studies.answered()) return;
  const CapabilityView& v = studies.view();
  // Three cases: the shop's server answered, a server is configured but the answer did not come
  // from it, or there is only the local history.
  const TextId scope = studies.fromServer()             ? txHistoryShopServer
                       : session_.Server().configured() ? txHistoryServerAway
                                                        : txHistoryLocalOnly;
  // Kept as a member so that the PDF names the same source as the page.
  source_ = FromCp1250(TextTable(scope, language));
  scope_->setText(source_);
  QStringList summary = {FromCp1250(v.count)};
  for (const std::string* line : {&v.noGrinds, &v.tooFew, &v.leftOut}) {
    if (!line->empty()) summary << FromCp1250(*line);
  }
  summary << FromCp1250(v.header.back());  // the rule set
  summary_->setText(summary.join(QStringLiteral("   ")));
  std::vector<TableRow> rows;
  for (const GrinderRow& g : v.grinders) {
    // The same order as the table's headings; index 5, coloured below, is the verdict.
    const std::string cells[] = {g.grinder, g.n,       g.cpk[0],    g.cpk[1],
                                 g.cpk[2],  g.verdict, g.rulesFired};
    TableRow row = RowOf(cells);
    row[5].background = QBrush(
        VerdictColour(g.verdictKind).lighter(g.verdictKind == VerdictKind::kNone ? 100 : 190));
    rows.push_back(std::move(row));
  }
  grinderRows_->SetRows(std::move(rows));
  grinders_->setVisible(!v.grinders.empty());
  QStringList corrections;
  for (const std::string& line : v.corrections) corrections << FromCp1250(line);
  corrections_->setText(corrections.join(QLatin1Char('\n')));
  corrections_->setVisible(!v.corrections.empty());
  if (!v.grinders.empty()) {
    // Marks the row of the grinder the charts belong to. Without the block this would run the
    // currentRowChanged handler and choose the grinder again from within Show.
    const QSignalBlocker quiet(grinders_->selectionModel());
    grinders_->setCurrentIndex(grinderRows_->index(static_cast<int>(studies.chosenGrinder()), 0));
  }
  const CharacteristicView& c = v.characteristics[static_cast<std::size_t>(shownCharacteristic())];
  QStringList lines = {FromCp1250(c.name)};
  // The verdict is left out of these lines because it has a label of its own, in its own colour.
  for (const std::string* line : {&c.indices, &c.outside, &c.method, &c.inMm}) {
    if (!line->empty()) lines << FromCp1250(*line);
  }
  figures_->setText(lines.join(QLatin1Char('\n')));
  verdict_->setText(FromCp1250(c.verdict));
  SetTextColour(verdict_, VerdictColour(c.verdictKind));
  verdict_->setVisible(!c.verdict.empty());
  leftOut_->clear();
  for (const std::string& line : v.leftOutLines) leftOut_->addItem(FromCp1250(line));
  leftOut_->setVisible(!v.leftOutLines.empty());
  // Only schedules a repaint; the plot fetches the current characteristic when it paints.
  plot_->update();
}

void CapabilityPage::WritePdf() {
  // Without an answered study there is no content to write, so the file dialog does not open
  // either.
  if (!session_.Studies().answered()) return;
  const Language language = session_.language();
  FileDialogRequest request;
  request.title = FromCp1250(TextTable(txPdf, language));
  request.proposedName = FileNameOf(Chosen());
  request.filters = {QStringLiteral("PDF (*.pdf)")};
  request.language = QtLanguageCode(language);
  const std::optional<QString> chosen = fileDialog_.Run(this, request);
  // The user closed the dialog without a file name; nothing is written and the problem label stays
  // as it is.
  if (!chosen) return;
  // The view is copied after the dialog has returned, so the document holds what the session has
  // at that moment, under the time taken here.
  const CapabilityDocument document{
      view(), source_, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
      language};
  problem_->setText(FromCp1250(
      session_.Docs().WriteDocumentProblem(ToUtf8(*chosen), RenderCapabilityPdf(document))));
}

}  // namespace brimtal
