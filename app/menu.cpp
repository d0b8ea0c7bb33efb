#include "menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <tuple>

#include "captions.h"
#include "error_box.h"
#include "file_dialog.h"
#include "gauge/gauge_link.h"
#include "history_window.h"
#include "measuring_panel.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "reading_table.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "shop_look.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr char kTitle[] = " Brimtal  verze 1.04";
// The window opens at the rows' own size; the measuring panel, once it has something to
// show, asks for room up to the roomy size, as far as the screen allows.
constexpr QSize kOuterSize{1036, 675};
constexpr QSize kRoomyOuterSize{1660, 945};
constexpr QPoint kScreenPosition{192, 117};
// The rows' panel: every row's message label, at most "Max. hodnota  <  3000.000 inch",
// fits to the right of the edits, and the Open, PDF and Print buttons below Calculate.
constexpr QSize kRowsPanelSize{950, 600};
constexpr int kLabelHeight = 20;
// The status line stands beside Calculate, centred on it.
constexpr QPoint kStatusAt{440, 496};
constexpr int kRowLabelRightEdge = 290;

QLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, bool rightAligned = false) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(ShopFont(16));
  label->setGeometry(at.x(), at.y(), 0, kLabelHeight);
  if (rightAligned) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect geometry) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setFont(ShopFont(16));
  edit->setGeometry(geometry);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QFont& font,
                        const QString& caption = {}) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setFont(font);
  button->setGeometry(geometry);
  // A focused button is pressed with Enter as well as Space, as on the shop's Windows
  // desktops. Outside a dialog this makes no button the window's default.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

TWmenu::TWmenu(Session& session, WindowEnvironment environment)
    : session_(session), environment_(std::move(environment)) {
  if (!environment_.fileDialog) environment_.fileDialog = std::make_unique<QtFileDialog>();
  // The server's answers come back as queued calls on this window's thread.
  session_.UseHistoryServer(
      std::move(environment_.historyServer),
      // Posted to the application, which outlives this window, and run only while the
      // window is there: the server's threads may answer as it closes.
      [window = QPointer<TWmenu>(this)](std::function<void()> task) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, task = std::move(task)] {
              if (window) task();
            },
            Qt::QueuedConnection);
      },
      [this] { Guarded(this, [this] { HistoryServerChanged(); }); },
      [this] { Guarded(this, [this] { HistoryServerChecked(); }); });
  // Grinds that wait for the server, and Q-DAS files that wait for their folder, go again
  // every minute, and soon after the start.
  auto* sendAgain = new QTimer(this);
  connect(sendAgain, &QTimer::timeout, this, [this] { Guarded(this, [this] { RetryWaiting(); }); });
  sendAgain->start(std::chrono::minutes(1));
  QTimer::singleShot(std::chrono::seconds(2), this,
                     [this] { Guarded(this, [this] { RetryWaiting(); }); });
  CreateControls();
  Guarded(this, [this] { FormCreate(); });
}

TWmenu::~TWmenu() = default;

void TWmenu::CreateControls() {
  move(kScreenPosition);
  resize(kOuterSize);
  // Controls are born with their own 16 px font, so that no text is laid out twice and no
  // unused font size is loaded; the window's 11 px font is set once they all have theirs.
  // An edit lays its empty text out as it is made, in the application's font, before the
  // window's reaches it: that is the 16 px font too, or the platform's default family and
  // its fallbacks would be looked up and opened at every start only for that.
  QApplication::setFont(ShopFont(16));
  setFont(ShopFont(16));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);  // the button-face grey
  // The rows keep their pixel places on a fixed panel; only the measuring panel beside
  // it follows the window's size.
  pnRows = new QWidget(this);
  pnRows->setObjectName(QStringLiteral("pnRows"));
  pnRows->setFixedSize(kRowsPanelSize);
  QWidget* const rowsPanel = pnRows;

  // Every row is created where row L stands; ArrangeRows spaces them from there.
  const QPoint preAt{10, 104}, unitAt{576, 104}, postAt{680, 104};
  const QRect editAt{392, 96, 121, 28};
  using T = CaptionTarget;
  struct RowControls {
    const char* letters;
    QLabel** pre;
    QLineEdit** ed;
    QLabel** unit;
    QLabel** post;
    T preTarget, unitTarget, postTarget;
  };
  const RowControls rowControls[] = {
      {"L", &lbLpre, &edL, &lbLunit, &lbLpost, T::lbLpre, T::lbLunit, T::lbLpost},
      {"S", &lbSpre, &edS, &lbSunit, &lbSpost, T::lbSpre, T::lbSunit, T::lbSpost},
      {"V", &lbVpre, &edV, &lbVunit, &lbVpost, T::lbVpre, T::lbVunit, T::lbVpost},
      {"R", &lbRpre, &edR, &lbRunit, &lbRpost, T::lbRpre, T::lbRunit, T::lbRpost},
      {"VK", &lbVKpre, &edVK, &lbVKunit, &lbVKpost, T::lbVKpre, T::lbVKunit, T::lbVKpost},
      {"RK", &lbRKpre, &edRK, &lbRKunit, &lbRKpost, T::lbRKpre, T::lbRKunit, T::lbRKpost},
      {"M", &lbMpre, &edM, &lbMunit, &lbMpost, T::lbMpre, T::lbMunit, T::lbMpost},
  };
  for (const RowControls& row : rowControls) {
    const std::string letters = row.letters;
    *row.pre = MakeLabel(rowsPanel, ("lb" + letters + "pre").c_str(), preAt, true);
    *row.ed = MakeEdit(rowsPanel, ("ed" + letters).c_str(), editAt);
    *row.unit = MakeLabel(rowsPanel, ("lb" + letters + "unit").c_str(), unitAt);
    *row.post = MakeLabel(rowsPanel, ("lb" + letters + "post").c_str(), postAt);
    BindCaption(row.preTarget, *row.pre);
    BindCaption(row.unitTarget, *row.unit);
    BindCaption(row.postTarget, *row.post);
  }
  lbCSV = MakeLabel(rowsPanel, "lbCSV", {40, 392});
  edCSV = MakeEdit(rowsPanel, "edCSV", {40, 416, 681, 28});
  lbCSVpost = MakeLabel(rowsPanel, "lbCSVpost", {40, 448});
  SetTextColour(lbCSVpost, Qt::red);
  btCSV = MakeButton(rowsPanel, "btCSV", {600, 384, 121, 25}, ShopFont(16));
  // A button for each language, in the list's order.
  for (const Language language : kLanguages) {
    const int x = 216 + 56 * static_cast<int>(language);
    btLanguages[language] =
        MakeButton(rowsPanel, LanguageButtonName(language).c_str(), {x, 24, 30, 30}, ShopFont(13),
                   QString::fromLatin1(EntryOf(language).button));
  }
  btCZ = btLanguages[kCzech];
  btEN = btLanguages[kEnglish];
  btD = btLanguages[kGerman];
  btVypocet = MakeButton(rowsPanel, "btVypocet", {272, 480, 130, 50}, ShopFont(21, true));
  SetTextColour(btVypocet, Qt::blue);
  lbHelp = MakeLabel(rowsPanel, "lbHelp", kStatusAt);
  SetTextColour(lbHelp, Qt::blue);
  BindCaption(T::lbCSV, lbCSV);
  BindCaption(T::btCSV, btCSV);
  BindCaption(T::btVypocet, btVypocet);
  BindCaption(T::lbCSVpost, lbCSVpost);

  btOpen = MakeButton(rowsPanel, "btOpen", {40, 560, 121, 30}, ShopFont(16));
  btPdf = MakeButton(rowsPanel, "btPdf", {176, 560, 121, 30}, ShopFont(16));
  // The next pass's table beside the protocol's PDF: both are documents of the grind.
  btCorrection = MakeButton(rowsPanel, "btCorrection", {312, 560, 137, 30}, ShopFont(16));
  btPrint = MakeButton(rowsPanel, "btPrint", {464, 560, 121, 30}, ShopFont(16));
  btHistory = MakeButton(rowsPanel, "btHistory", {600, 560, 121, 30}, ShopFont(16));
  btSettings = MakeButton(rowsPanel, "btSettings", {736, 560, 137, 30}, ShopFont(16));
  BindCaption(T::btOpen, btOpen);
  BindCaption(T::btPdf, btPdf);
  BindCaption(T::btCorrection, btCorrection);
  BindCaption(T::btPrint, btPrint);
  BindCaption(T::btHistory, btHistory);
  BindCaption(T::btSettings, btSettings);
  MakeMeasuringPanel();
  MakeGaugeControls();
  setFont(ShopFont(11));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnRows, 0, Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(pnMeasuring, 1);

  for (QLineEdit* edit : {edL, edS, edV, edR, edVK, edRK, edM, edCSV})
    edit->installEventFilter(this);
  for (QPushButton* button :
       {btCSV, btVypocet, btOpen, btPdf, btCorrection, btPrint, btHistory, btSettings})
    button->installEventFilter(this);
  for (QPushButton* button : btLanguages) button->installEventFilter(this);
  for (auto [button, sequence, handler] :
       {std::tuple{btPdf, QKeySequence(Qt::CTRL | Qt::Key_E), &TWmenu::btPdfClick},
        std::tuple{btCorrection, QKeySequence(Qt::CTRL | Qt::Key_K), &TWmenu::btCorrectionClick},
        std::tuple{btPrint, QKeySequence(QKeySequence::Print), &TWmenu::btPrintClick},
        std::tuple{btOpen, QKeySequence(QKeySequence::Open), &TWmenu::btOpenClick},
        std::tuple{btHistory, QKeySequence(Qt::CTRL | Qt::Key_H), &TWmenu::btHistoryClick}}) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); });
    auto* shortcut = new QShortcut(sequence, this);
    shortcuts_.push_back(sequence);
    connect(shortcut, &QShortcut::activated, this,
            [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); });
  }
  connect(btCSV, &QPushButton::clicked, this, [this] { Guarded(this, [this] { btCSVClick(); }); });
  connect(btSettings, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btSettingsClick(); }); });
  connect(btVypocet, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btVypocetClick(); }); });
  for (QPushButton* button : btLanguages) {
    connect(button, &QPushButton::clicked, this,
            [this, button] { Guarded(this, [this, button] { btCZClick(button); }); });
  }
}

void TWmenu::FormCreate() {
  setWindowTitle(QString::fromLatin1(kTitle));
  SetStatus(QString());
  session_.Start();
  ApplyTexts();
  ArrangeRows();
  UpdateDocumentButtons();
  // Changes the preferences would lose are kept for this run only: the operator is told.
  if (const std::string note = session_.PreferencesNote(); !note.empty())
    SetStatus(FromCp1250(note));
  StartGauge();
  if (const std::optional<WindowPlace> place = session_.Shop().windowPlace()) {
    placeRestored_ = true;
    setGeometry(place->x, place->y, place->width, place->height);
  }
}

void TWmenu::ArrangeRows() {
  // Every row is placed from where row L was created.
  const int preTop = lbLpre->y(), editTop = edL->y(), editLeft = edL->x();
  const int unitLeft = lbLunit->x(), postLeft = lbLpost->x() + 20;
  const auto all = rows();
  for (int i = 0; i < 7; ++i) {
    const Row& row = all[static_cast<std::size_t>(i)];
    SetTextColour(row.post, Qt::red);
    const int step = 40 * i;
    row.pre->setGeometry(10, preTop + step, kRowLabelRightEdge - 10, kLabelHeight);
    row.ed->move(editLeft, editTop + step);
    row.unit->move(unitLeft, preTop + step);
    row.post->move(postLeft, preTop + step);
    row.ed->setProperty("Tag", i);
    if (i >= 3 && i <= 5) {
      for (QWidget* w : {static_cast<QWidget*>(row.pre), static_cast<QWidget*>(row.ed),
                         static_cast<QWidget*>(row.unit), static_cast<QWidget*>(row.post)}) {
        w->hide();
      }
      row.ed->setReadOnly(true);
      row.ed->setFocusPolicy(Qt::ClickFocus);  // reachable with the mouse only
    }
  }
  edCSV->setText(FromCp1250(session_.Docs().DataFileText()));
  edCSV->setMaxLength(999);
  btVypocet->hide();
  for (const Language language : kLanguages) {
    btLanguages[language]->setProperty("Tag", static_cast<int>(language));
  }
  ChainTabOrder();
}

void TWmenu::ChainTabOrder() {
  QWidget* previous = nullptr;
  for (QWidget* control : tabOrder()) {
    if (control == nullptr) continue;  // the measuring panel's controls, until they are made
    if (previous != nullptr) setTabOrder(previous, control);
    previous = control;
  }
}

void TWmenu::BindCaption(CaptionTarget target, QWidget* control) {
  captionControls_.at(static_cast<std::size_t>(target)) = control;
}

void TWmenu::ApplyTexts() {
  for (const Caption& caption : brimtal::ApplyTexts(session_.language(), session_.units())) {
    QWidget* control = captionControls_.at(static_cast<std::size_t>(caption.target));
    // The measuring panel's captions are bound when its controls are made.
    if (control == nullptr && !pnMeasuring->Built()) continue;
    const QString text = FromCp1250(caption.text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
      SetCaption(label, text);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      button->setText(text);
    } else {
      throw std::logic_error("a caption without its control");
    }
  }
  // The table's headings, the verdict and the plot follow the language too, and so does
  // an open history window.
  pnMeasuring->ApplyTexts();
  if (historyWindow_ != nullptr) historyWindow_->ApplyTexts();
  ShowGaugeState();
}

QString TWmenu::Text(TextId id) const {
  return FromCp1250(TextTable(id, session_.language()));
}

void TWmenu::SetCaption(QLabel* label, const QString& text) {
  // Labels size themselves to their text; a right-aligned one keeps its right edge.
  const int rightEdge = label->x() + label->width();
  label->setText(text);
  const int width = text.isEmpty() ? 0 : label->sizeHint().width();
  label->resize(width, kLabelHeight);
  if (label->alignment() & Qt::AlignRight) label->move(rightEdge - width, label->y());
}

void TWmenu::SetStatus(const QString& text) {
  doneShown_ = false;
  statusSaid_ = !text.isEmpty();
  if (traceStatus) traceStatus(text);
  lbHelp->setWordWrap(false);
  lbHelp->move(kStatusAt);
  SetCaption(lbHelp, text);
  // A status longer than the rows panel has room for (the server's reason for refusing the
  // grinds) wraps onto up to three lines centred on Calculate, rather than running under
  // the measuring panel; the whole of it is the tooltip.
  const int room = pnRows->width() - kStatusAt.x() - 10;
  const bool wraps = lbHelp->width() > room;
  lbHelp->setToolTip(wraps ? text : QString());
  if (!wraps) return;
  lbHelp->setWordWrap(true);
  const int height = std::min(lbHelp->heightForWidth(room), 3 * kLabelHeight);
  lbHelp->setGeometry(kStatusAt.x(), kStatusAt.y() + (kLabelHeight - height) / 2, room, height);
}

void TWmenu::HistoryServerChecked() {
  // Said where nothing else is being said: a server IT has still to set up.
  const std::string note = session_.ServerSetupNote();
  if (!note.empty() && !statusSaid_) SetStatus(FromCp1250(note));
}

void TWmenu::HistoryServerChanged() {
  if (!doneShown_) return;
  SetStatus(FromCp1250(session_.DoneStatus()));
  doneShown_ = true;
}

void TWmenu::RetryWaiting() {
  session_.Server().SendWaiting();
  session_.QDas().WriteOwed();
  if (doneShown_) return HistoryServerChanged();
  // Said where nothing else is being said: files the quality office is still owed.
  const std::string waiting = QDasWaitingText(session_.QDas(), session_.language());
  if (!waiting.empty() && !statusSaid_) SetStatus(FromCp1250(waiting));
}

void TWmenu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Guarded(this, [this] { FormShow(); });
}

void TWmenu::FormShow() {
  if (!firstShowDone_ && edL->isVisible()) {
    firstShowDone_ = true;
    edL->setFocus(Qt::OtherFocusReason);
  }
}

bool TWmenu::event(QEvent* event) {
  const bool result = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::Paint:
      FitOuterSize();
      break;
    default:
      break;
  }
  return result;
}

void TWmenu::FitOuterSize() {
  // The outer size counts the window manager's frame, which is known only once it is drawn.
  if (outerSizeFitted_ || !isVisible()) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame.width() <= 0 && frame.height() <= 0) return;
  outerSizeFitted_ = true;
  if (!placeRestored_) resize(kOuterSize - frame);
  KeepOnScreen();
}

void TWmenu::RoomForTheMeasuringPanel() {
  // Once per run the window grows towards the roomy size when the panel first has
  // something to show; a window the operator made larger keeps its size.
  panelRoomMade_ = true;
  const QSize frame = frameGeometry().size() - size();
  const QSize wanted = kRoomyOuterSize - frame;
  resize(size().expandedTo(wanted));
  KeepOnScreen();
}

void TWmenu::KeepOnScreen() {
  const QScreen* where = screen();
  if (where == nullptr) return;
  const QRect available = where->availableGeometry();
  const QRect own = geometry();
  const QRect framed = frameGeometry();
  const Placement place =
      KeptOnScreen({own.x(), own.y(), own.width(), own.height()},
                   {own.x() - framed.x(), own.y() - framed.y(), framed.width() - own.width(),
                    framed.height() - own.height()},
                   {available.x(), available.y(), available.width(), available.height()},
                   minimumWidth(), minimumHeight());
  if (QSize(place.width, place.height) != size()) resize(place.width, place.height);
  if (QPoint(place.frameLeft, place.frameTop) != framed.topLeft()) {
    move(place.frameLeft, place.frameTop);
  }
}

void TWmenu::closeEvent(QCloseEvent* event) {
  // The size and place are kept for the next start, in the preferences only.
  const QRect place = geometry();
  Guarded(this, [&] {
    session_.Shop().KeepWindowPlace({place.x(), place.y(), place.width(), place.height()});
  });
  QWidget::closeEvent(event);
}

std::array<TWmenu::Row, 7> TWmenu::rows() const {
  return {{{lbLpre, edL, lbLunit, lbLpost},
           {lbSpre, edS, lbSunit, lbSpost},
           {lbVpre, edV, lbVunit, lbVpost},
           {lbRpre, edR, lbRunit, lbRpost},
           {lbVKpre, edVK, lbVKunit, lbVKpost},
           {lbRKpre, edRK, lbRKunit, lbRKpost},
           {lbMpre, edM, lbMunit, lbMpost}}};
}

std::array<QWidget*, TWmenu::kTabStops> TWmenu::tabOrder() const {
  std::array<QWidget*, kTabStops> order{edL,  edS, edV,   edR,   edVK,
                                        edRK, edM, edCSV, btCSV, btVypocet};
  const auto panel = pnMeasuring->TabStops();
  std::copy(panel.begin(), panel.end(), order.begin() + 10);
  const std::array<QWidget*, 6> after{btOpen, btPdf, btCorrection, btPrint, btHistory, btSettings};
  std::copy(after.begin(), after.end(), order.begin() + 10 + panel.size());
  std::copy(btLanguages.begin(), btLanguages.end(), order.begin() + 16 + panel.size());
  return order;
}

void TWmenu::MakeMeasuringPanel() {
  pnMeasuring = new MeasuringPanel(session_, this);
  pnMeasuring->onBuilt = [this] {
    for (const auto& [target, control] : pnMeasuring->CaptionControls()) {
      BindCaption(target, control);
    }
    pnMeasuring->FilterKeysThrough(this);
    pnMeasuring->ShowTolerance(FromCp1250(session_.Measuring().ToleranceText()));
    ChainTabOrder();
    ApplyTexts();
  };
  pnMeasuring->onPastLast = [this] {
    // After the last reading Space writes the protocol.
    if (session_.Inputs().CalculateOffered()) btVypocet->setFocus(Qt::TabFocusReason);
  };
  pnMeasuring->onStateChanged = [this] { UpdateDocumentButtons(); };
  pnMeasuring->onShapeChanged = [this](const ShapeChange& change) {
    ApplyResultRows(change.results, change.texts);
  };
  pnMeasuring->onChooseTableFile = [this]() -> std::optional<QString> {
    FileDialogRequest request;
    request.title = Text(txShapeImportCsv);
    request.filters = {QStringLiteral("CSV (*.csv *.CSV)"),
                       Text(txAllFiles) + QStringLiteral(" (*)")};
    request.language = QtLanguageCode(session_.language());
    request.openExisting = true;
    return environment_.fileDialog->Run(this, request);
  };
  pnMeasuring->onControlMade = [this](QWidget* table) {
    table->installEventFilter(this);
    ChainTabOrder();  // after the shape's fields, and on to Open, PDF and Print
  };
  pnMeasuring->traceHandler = [this](const char* handler, QWidget* control) {
    if (traceHandler) traceHandler(handler, control);
  };
}

void TWmenu::UpdateDocumentButtons() {
  // A document of stale values is never offered.
  const bool ready = session_.Docs().DocumentsReady();
  btPdf->setEnabled(ready);
  btCorrection->setEnabled(ready);
  btPrint->setEnabled(ready);
  if (pnMeasuring->isVisible() && !panelRoomMade_) RoomForTheMeasuringPanel();
}

bool TWmenu::RefuseDocument() {
  const std::string refusal = session_.Docs().DocumentRefusal();
  if (refusal.empty()) return false;
  SetStatus(FromCp1250(refusal));
  return true;
}

}  // namespace brimtal
