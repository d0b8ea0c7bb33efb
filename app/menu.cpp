#include "menu.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <tuple>

#include <stdexcept>

#include "error_box.h"
#include "qt_text.h"
#include "reading_table.h"
#include "save_dialog.h"
#include "session/session.h"
#include "texts/apply_texts.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr char kTitle[] = " Brimtal  verze 1.04";
// The rows fill the first 1036 pixels; the reading table stands to their right, the plot
// below.
constexpr QSize kOuterSize{1660, 945};
constexpr QPoint kScreenPosition{192, 117};
constexpr int kLabelHeight = 20;
constexpr int kRowLabelRightEdge = 290;

QFont ShopFont(int pixelHeight, bool bold = false) {
  QFont font;
  // The shop's Windows desktops have MS Sans Serif; elsewhere a plain sans-serif stands in.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

void SetTextColour(QWidget* widget, Qt::GlobalColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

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
  if (!environment_.saveDialog) environment_.saveDialog = std::make_unique<QtSaveDialog>();
  CreateControls();
  Guarded(this, [this] { FormCreate(); });
}

TWmenu::~TWmenu() = default;

void TWmenu::CreateControls() {
  move(kScreenPosition);
  resize(kOuterSize);
  // Controls are born with their own 16 px font, so that no text is laid out twice and no
  // unused font size is loaded; the window's 11 px font is set once they all have theirs.
  setFont(ShopFont(16));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);  // the button-face grey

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
    *row.pre = MakeLabel(this, ("lb" + letters + "pre").c_str(), preAt, true);
    *row.ed = MakeEdit(this, ("ed" + letters).c_str(), editAt);
    *row.unit = MakeLabel(this, ("lb" + letters + "unit").c_str(), unitAt);
    *row.post = MakeLabel(this, ("lb" + letters + "post").c_str(), postAt);
    BindCaption(row.preTarget, *row.pre);
    BindCaption(row.unitTarget, *row.unit);
    BindCaption(row.postTarget, *row.post);
  }
  lbCSV = MakeLabel(this, "lbCSV", {40, 392});
  edCSV = MakeEdit(this, "edCSV", {40, 416, 681, 28});
  lbCSVpost = MakeLabel(this, "lbCSVpost", {740, 420});
  SetTextColour(lbCSVpost, Qt::red);
  btCSV = MakeButton(this, "btCSV", {600, 384, 121, 25}, ShopFont(16));
  btCZ = MakeButton(this, "btCZ", {216, 24, 30, 30}, ShopFont(13), QStringLiteral("CZ"));
  btEN = MakeButton(this, "btEN", {272, 24, 30, 30}, ShopFont(13), QStringLiteral("EN"));
  btD = MakeButton(this, "btD", {328, 24, 30, 30}, ShopFont(13), QStringLiteral("DE"));
  btVypocet = MakeButton(this, "btVypocet", {272, 480, 130, 50}, ShopFont(21, true));
  SetTextColour(btVypocet, Qt::blue);
  lbHelp = MakeLabel(this, "lbHelp", {440, 496});
  SetTextColour(lbHelp, Qt::blue);
  BindCaption(T::lbCSV, lbCSV);
  BindCaption(T::btCSV, btCSV);
  BindCaption(T::btVypocet, btVypocet);
  BindCaption(T::lbCSVpost, lbCSVpost);

  lbTolerance = MakeLabel(this, "lbTolerance", {1040, 560});
  edTolerance = MakeEdit(this, "edTolerance", {1160, 554, 100, 28});
  lbToleranceUnit = MakeLabel(this, "lbToleranceUnit", {1268, 560});
  lbReadingsPost = MakeLabel(this, "lbReadingsPost", {1320, 560});
  SetTextColour(lbReadingsPost, Qt::red);
  lbVerdict = MakeLabel(this, "lbVerdict", {1040, 592});
  lbVerdict->setGeometry(1040, 592, 600, 44);  // two lines for the verdict and the crown
  lbVerdict->setWordWrap(true);
  btOpen = MakeButton(this, "btOpen", {40, 560, 121, 30}, ShopFont(16));
  btPdf = MakeButton(this, "btPdf", {176, 560, 121, 30}, ShopFont(16));
  btPrint = MakeButton(this, "btPrint", {312, 560, 121, 30}, ShopFont(16));
  BindCaption(T::lbTolerance, lbTolerance);
  BindCaption(T::lbToleranceUnit, lbToleranceUnit);
  BindCaption(T::lbReadingsPost, lbReadingsPost);
  BindCaption(T::btOpen, btOpen);
  BindCaption(T::btPdf, btPdf);
  BindCaption(T::btPrint, btPrint);
  for (QWidget* w : {static_cast<QWidget*>(lbTolerance), static_cast<QWidget*>(edTolerance),
                     static_cast<QWidget*>(lbToleranceUnit), static_cast<QWidget*>(lbReadingsPost),
                     static_cast<QWidget*>(lbVerdict)}) {
    w->hide();
  }
  setFont(ShopFont(11));

  for (QLineEdit* edit : {edL, edS, edV, edR, edVK, edRK, edM, edCSV, edTolerance})
    edit->installEventFilter(this);
  for (QPushButton* button : {btCSV, btCZ, btEN, btD, btVypocet, btOpen, btPdf, btPrint})
    button->installEventFilter(this);
  for (auto [button, sequence, handler] :
       {std::tuple{btPdf, QKeySequence(Qt::CTRL | Qt::Key_E), &TWmenu::btPdfClick},
        std::tuple{btPrint, QKeySequence(QKeySequence::Print), &TWmenu::btPrintClick}}) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); });
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this,
            [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); });
  }
  connect(btOpen, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btOpenClick(); }); });
  auto* open = new QShortcut(QKeySequence::Open, this);
  connect(open, &QShortcut::activated, this, [this] { Guarded(this, [this] { btOpenClick(); }); });
  connect(btCSV, &QPushButton::clicked, this, [this] { Guarded(this, [this] { btCSVClick(); }); });
  connect(btVypocet, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btVypocetClick(); }); });
  for (QPushButton* button : {btCZ, btEN, btD}) {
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
  edCSV->setText(FromCp1250(session_.settings().DataFileView()));
  edCSV->setMaxLength(999);
  edTolerance->setText(FromCp1250(session_.ToleranceText()));
  btVypocet->hide();
  btCZ->setProperty("Tag", 0);
  btEN->setProperty("Tag", 1);
  btD->setProperty("Tag", 2);
  QWidget* previous = nullptr;
  for (QWidget* control : tabOrder()) {
    if (control == nullptr) continue;  // the reading table, until it is made
    if (previous != nullptr) setTabOrder(previous, control);
    previous = control;
  }
}

void TWmenu::BindCaption(CaptionTarget target, QWidget* control) {
  captionControls_.at(static_cast<std::size_t>(target)) = control;
}

void TWmenu::ApplyTexts() {
  for (const Caption& caption : brimtal::ApplyTexts(session_.language())) {
    QWidget* control = captionControls_.at(static_cast<std::size_t>(caption.target));
    const QString text = FromCp1250(caption.text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
      SetCaption(label, text);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      button->setText(text);
    } else {
      throw std::logic_error("a caption without its control");
    }
  }
  // The table's headings and the verdict follow the language too.
  if (tbReadings != nullptr) {
    QStringList headings;
    for (TextId id : {txColDistance, txColTarget, txColLeft, txColRight, txColDevLeft,
                      txColDevRight, txColMarkLeft, txColMarkRight}) {
      headings << Text(id);
    }
    tbReadings->SetHeadings(headings);
    ShowSummary();
  }
  ShowPlot();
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
  if (traceStatus) traceStatus(text);
  SetCaption(lbHelp, text);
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
  resize(kOuterSize - frame);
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

std::array<QWidget*, 18> TWmenu::tabOrder() const {
  return {edL,       edS,         edV,        edR,    edVK,  edRK,    edM,  edCSV, btCSV,
          btVypocet, edTolerance, tbReadings, btOpen, btPdf, btPrint, btCZ, btEN,  btD};
}

}  // namespace brimtal
