/*
 * Shows a capability study for the grinder, shape and period picked in four fields, and writes it
 * as a PDF. A change in any field starts a study: the choice becomes a query, ReadHistory runs it,
 * and the answer becomes a view that is kept in view_ and spread over the labels, the plot and the
 * list. The PDF is made from that kept view, so nothing is read again for it. Each study takes a
 * number from studies_, and an answer that is no longer the newest is dropped. Constructing the
 * page reads nothing; Refresh() renews the grinders and then starts a study.
 */
#include "capability_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "capability_document.h"
#include "control_chart_painter.h"
#include "file_dialog.h"
#include "geometry/shape_text.h"
#include "history_read.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "session/history_texts.h"
#include "session/measuring_sheet.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr int kDefaultDays = 90;
// One format for the date fields and for the dates that Chosen() hands on as text.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Both characteristics side by side, each its individuals over its moving ranges.
class CapabilityPlot : public QWidget {
 public:
  // The plot refers to the page's view and keeps no copy: once the page has assigned a new view,
  // update() is enough to show it.
  CapabilityPlot(const CapabilityView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("pvCapability"));
    setMinimumHeight(260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each characteristic takes half the width. At 800 wide the second one starts at 408 and is
    // 384 wide.
    const double half = width() / 2.0, gap = 8;
    for (std::size_t c = 0; c < view_.characteristics.size(); ++c) {
      const CharacteristicView& chart = view_.characteristics[c];
      const double left = static_cast<double>(c) * half + gap;
      // The individuals get 60 percent of the height between the gaps, the moving ranges the rest:
      // of 416, 400 are shared as 240 and 160.
      const double individuals = (height() - 2 * gap) * 0.6;
      PaintControlChart(painter, QRectF(left, gap, half - 2 * gap, individuals), chart.individuals);
      PaintControlChart(
          painter,
          QRectF(left, gap + individuals, half - 2 * gap, height() - 2 * gap - individuals),
          chart.movingRanges);
    }
  }

 private:
  const CapabilityView& view_;
};

}  // namespace

CapabilityPage::CapabilityPage(Session& session, FileDialog& fileDialog, QWidget* parent)
    : QWidget(parent), session_(session), fileDialog_(fileDialog) {
  setObjectName(QStringLiteral("pgCapability"));
  grinder_ = new QComboBox(this);
  grinder_->setObjectName(QStringLiteral("cbCapabilityGrinder"));
  // Item 0 stands for all grinders. Its data is an empty string, and ApplyTexts() gives it its
  // words.
  grinder_->addItem(QString(), QString());
  shape_ = new QComboBox(this);
  shape_->setObjectName(QStringLiteral("cbCapabilityShape"));
  shape_->addItem(QString(), QString());
  for (int k = 0; k < kShapeKindCount; ++k) {
    // The data holds the shape's name apart from the words shown, so that a query does not depend
    // on the language. Kind k is item k + 1, after the one for all shapes.
    shape_->addItem(QString(), QString::fromLatin1(ShapeName(static_cast<ShapeKind>(k))));
  }
  const QDate today = QDate::currentDate();
  from_ = new QDateEdit(today.addDays(-kDefaultDays), this);
  from_->setObjectName(QStringLiteral("deCapabilityFrom"));
  to_ = new QDateEdit(today, this);
  to_->setObjectName(QStringLiteral("deCapabilityTo"));
  for (QDateEdit* date : {from_, to_}) {
    // The same digits on every PC, whatever its locale.
    date->setDisplayFormat(kDateFormat);
    date->setCalendarPopup(true);
  }
  scope_ = new QLabel(this);
  scope_->setObjectName(QStringLiteral("lbCapabilityScope"));
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("lbCapabilitySummary"));
  summary_->setWordWrap(true);
  for (int c = 0; c < 2; ++c) {
    characteristics_[c] = new QLabel(this);
    characteristics_[c]->setObjectName(c == 0 ? QStringLiteral("lbCapabilityCrown")
                                              : QStringLiteral("lbCapabilityTaper"));
    characteristics_[c]->setWordWrap(true);
    characteristics_[c]->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("lbCapabilityProblem"));
  problem_->setWordWrap(true);
  QPalette red = problem_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  problem_->setPalette(red);
  plot_ = new CapabilityPlot(view_, this);
  leftOut_ = new QListWidget(this);
  leftOut_->setObjectName(QStringLiteral("lsCapabilityLeftOut"));
  leftOut_->setMaximumHeight(90);
  pdf_ = new QPushButton(this);
  pdf_->setObjectName(QStringLiteral("btCapabilityPdf"));
  // In a dialog, an auto-default button could take the Enter key and start the PDF.
  pdf_->setAutoDefault(false);

  auto* choice = new QHBoxLayout;
  // Captions and fields run in step with choiceLabels_: entry i of each belongs together, so all
  // three need the same length. The ids are kept because ApplyTexts() words the labels, now and
  // after a change of language.
  const TextId captions[] = {txColGrinder, txShape, txPeriodFrom, txPeriodTo};
  QWidget* const fields[] = {grinder_, shape_, from_, to_};
  for (std::size_t i = 0; i < choiceLabels_.size(); ++i) {
    choiceLabels_[i] = {new QLabel(this), captions[i]};
    choiceLabels_[i].label->setBuddy(fields[i]);
    choice->addWidget(choiceLabels_[i].label);
    choice->addWidget(fields[i]);
  }
  choice->addStretch(1);
  choice->addWidget(pdf_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(scope_);
  layout->addWidget(summary_);
  auto* figures = new QHBoxLayout;
  figures->addWidget(characteristics_[0], 1);
  figures->addWidget(characteristics_[1], 1);
  layout->addLayout(figures);
  layout->addWidget(plot_, 1);
  layout->addWidget(leftOut_);
  layout->addWidget(problem_);

  // The date handlers below capture this by value, since they outlive the constructor.
  const auto study = [this] { Guarded(this, [this] { Study(); }); };
  connect(grinder_, &QComboBox::currentIndexChanged, this, study);
  connect(shape_, &QComboBox::currentIndexChanged, this, study);
  connect(from_, &QDateEdit::dateChanged, this, [this, study](QDate from) {
    // A period never ends before it begins.
    if (to_->date() < from) to_->setDate(from);
    // Moving the other date has already started a study through its own handler. This one has the
    // higher number, so its answer is the one shown. Equal dates move nothing, so the two handlers
    // cannot chase each other.
    study();
  });
  connect(to_, &QDateEdit::dateChanged, this, [this, study](QDate to) {
    if (from_->date() > to) from_->setDate(to);
    study();
  });
  connect(pdf_, &QPushButton::clicked, this, [this] { Guarded(this, [this] { WritePdf(); }); });
  ApplyTexts();
}

// Changes only the items' texts, not their data or the current index, so the fields start no study
// by themselves. The grinders' names from item 1 on stay as they are.
void CapabilityPage::ApplyTexts() {
  const std::uint32_t language = session_.language();
  const auto text = [language](TextId id) { return FromCp1250(TextTable(id, language)); };
  grinder_->setItemText(0, text(txAllGrinders));
  shape_->setItemText(0, text(txAllShapes));
  for (int k = 0; k < kShapeKindCount; ++k) {
    shape_->setItemText(k + 1, text(ShapeNameText(static_cast<ShapeKind>(k))));
  }
  for (const ChoiceLabel& choice : choiceLabels_) choice.label->setText(text(choice.id));
  pdf_->setText(text(txPdf));
  // A study shown is worded anew: read again, as when its choice changes.
  if (studies_ > 0) Study();
}

// An empty grinder or shape means all, as the data of item 0 is empty.
CapabilityStudy CapabilityPage::Chosen() const {
  return {grinder_->currentData().toString().toStdString(),
          shape_->currentData().toString().toStdString(),
          from_->date().toString(kDateFormat).toStdString(),
          to_->date().toString(kDateFormat).toStdString()};
}

void CapabilityPage::Refresh() {
  // Shared by the two callbacks: the first fills it where the history is read, the second puts it
  // into the combo box.
  auto grinders = std::make_shared<std::vector<std::string>>();
  ReadHistory(
      this, session_, [grinders](HistoryStore& store) { return store.Grinders(*grinders); },
      [this, grinders](const HistoryResult& result, bool) {
        if (result.ok()) {
          const QString chosen = grinder_->currentData().toString();
          // Emptying and refilling the list would otherwise emit currentIndexChanged and start
          // studies for passing choices. The blocker ends with this block, before the one study
          // that is wanted.
          const QSignalBlocker quiet(grinder_);
          while (grinder_->count() > 1) grinder_->removeItem(1);
          for (const std::string& name : *grinders) {
            const QString utf8 = QString::fromStdString(name);
            grinder_->addItem(utf8, utf8);
          }
          // The former choice is sought again by its data. For a grinder no longer listed
          // findData() gives -1, which becomes item 0, all grinders.
          grinder_->setCurrentIndex(std::max(0, grinder_->findData(chosen)));
        }
        // Runs even when the names could not be read. The old list then stays, and the study
        // reports on its own reading.
        Study();
      });
}

void CapabilityPage::Study() {
  // The answer compares this number with studies_ to learn whether another study was started
  // meanwhile.
  const int study = ++studies_;
  const CapabilityStudy chosen = Chosen();
  // Both end days count whole, in local time: from the first day's start to one second before the
  // day after the last. One day chosen twice gives 00:00:00 to 23:59:59. Going by the next day's
  // start keeps this right when the clocks change.
  CapabilityQuery query{chosen.grinder, chosen.shape, from_->date().startOfDay().toSecsSinceEpoch(),
                        to_->date().addDays(1).startOfDay().toSecsSinceEpoch() - 1};
  auto capability = std::make_shared<Capability>();
  ReadHistory(
      this, session_,
      [query, capability](HistoryStore& store) {
        CapabilitySample grinds;
        HistoryResult result = store.CapabilityGrinds(query, grinds);
        // Worked out where the grinds were read, so that a year's grinds never hold the window.
        if (result.ok()) *capability = CapabilityOf(grinds);
        return result;
      },
      [this, study, chosen, capability](const HistoryResult& result, bool fromServer) {
        if (study != studies_) return;  // a newer choice is on its way
        problem_->setText(FromCp1250(HistoryProblemText(result, session_.language())));
        // After a failed read the former study stays on the page and in view_, under the problem's
        // text.
        if (!result.ok()) return;
        Show(MakeCapabilityView(*capability, chosen, session_.language()), fromServer);
      });
}

// Stores the view before anything else, because the labels, the list and the plot below are all
// filled from view_.
void CapabilityPage::Show(CapabilityView view, bool fromServer) {
  view_ = std::move(view);
  // Three cases: the server answered; a server is set up but the answer came from elsewhere; no
  // server is set up.
  const TextId scope = fromServer                       ? txHistoryShopServer
                       : session_.Server().configured() ? txHistoryServerAway
                                                        : txHistoryLocalOnly;
  // Kept for WritePdf(), so that the document names the same source as the page.
  source_ = FromCp1250(TextTable(scope, session_.language()));
  scope_->setText(source_);
  QStringList summary = {FromCp1250(view_.count)};
  for (const std::string* line : {&view_.noGrinds, &view_.tooFew, &view_.leftOut}) {
    if (!line->empty()) summary << FromCp1250(*line);
  }
  summary_->setText(summary.join(QStringLiteral("   ")));
  // Relies on the view having two characteristics, one for each label.
  for (std::size_t c = 0; c < 2; ++c) {
    const CharacteristicView& characteristic = view_.characteristics[c];
    QStringList lines = {FromCp1250(characteristic.name)};
    if (!characteristic.indices.empty()) lines << FromCp1250(characteristic.indices);
    if (!characteristic.inMm.empty()) lines << FromCp1250(characteristic.inMm);
    characteristics_[c]->setText(lines.join(QLatin1Char('\n')));
  }
  leftOut_->clear();
  for (const std::string& line : view_.leftOutLines) leftOut_->addItem(FromCp1250(line));
  leftOut_->setVisible(!view_.leftOutLines.empty());
  plot_->update();
}

void CapabilityPage::WritePdf() {
  const std::uint32_t language = session_.language();
  FileDialogRequest request;
  request.title = FromCp1250(TextTable(txPdf, language));
  request.proposedName = QStringLiteral("capability.pdf");
  request.filters = {QStringLiteral("PDF (*.pdf)")};
  request.language = QtLanguageCode(language);
  const std::optional<QString> chosen = fileDialog_.Run(this, request);
  // Without a chosen file nothing is written and the problem line stays as it was.
  if (!chosen) return;
  // The time is that of writing the document, not of reading the study.
  const CapabilityDocument document{
      view_, source_, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
      FromCp1250(TextTable(txPdfPage, language))};
  const std::error_code error =
      session_.Docs().WriteDocument(ToUtf8(*chosen), RenderCapabilityPdf(document));
  // A successful write empties the problem line, whatever stood there.
  problem_->setText(error ? FromCp1250(TextTable(txWriteError, language)) : QString());
}

}  // namespace brimtal
