#include "menu.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "error_box.h"
#include "process_state.h"
#include "qt_text.h"
#include "save_dialog.h"
#include "settings/platform.h"
#include "settings/settings_file.h"
#include "texts/apply_texts.h"

namespace brimtal {
namespace {

constexpr char kTitle[] = " Brimtal  verze 1.04";
constexpr QSize kOuterSize{1036, 675};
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

QLabel* MakeLabel(QWidget* parent, QPoint at, bool rightAligned = false) {
  auto* label = new QLabel(parent);
  label->setFont(ShopFont(16));
  label->setGeometry(at.x(), at.y(), 0, kLabelHeight);
  if (rightAligned) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, QRect geometry) {
  auto* edit = new QLineEdit(parent);
  edit->setFont(ShopFont(16));
  edit->setGeometry(geometry);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, QRect geometry, const QFont& font,
                        const QString& caption = {}) {
  auto* button = new QPushButton(caption, parent);
  button->setFont(font);
  button->setGeometry(geometry);
  // A focused button is pressed with Enter as well as Space, as on the shop's Windows
  // desktops. Outside a dialog this makes no button the window's default.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

TWmenu::TWmenu(WindowEnvironment environment) : environment_(std::move(environment)) {
  Wmenu = this;
  if (!environment_.saveDialog) environment_.saveDialog = std::make_unique<QtSaveDialog>();
  CreateControls();
  Guarded(this, [this] { FormCreate(); });
}

TWmenu::~TWmenu() {
  if (Wmenu == this) Wmenu = nullptr;
}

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
  QLabel** pres[] = {&lbLpre, &lbSpre, &lbVpre, &lbRpre, &lbVKpre, &lbRKpre, &lbMpre};
  QLineEdit** eds[] = {&edL, &edS, &edV, &edR, &edVK, &edRK, &edM};
  QLabel** units[] = {&lbLunit, &lbSunit, &lbVunit, &lbRunit, &lbVKunit, &lbRKunit, &lbMunit};
  QLabel** posts[] = {&lbLpost, &lbSpost, &lbVpost, &lbRpost, &lbVKpost, &lbRKpost, &lbMpost};
  for (int i = 0; i < 7; ++i) {
    *pres[i] = MakeLabel(this, preAt, true);
    *eds[i] = MakeEdit(this, editAt);
    *units[i] = MakeLabel(this, unitAt);
    *posts[i] = MakeLabel(this, postAt);
  }
  lbCSV = MakeLabel(this, {40, 392});
  edCSV = MakeEdit(this, {40, 416, 681, 28});
  btCSV = MakeButton(this, {600, 384, 121, 25}, ShopFont(16));
  btCZ = MakeButton(this, {216, 24, 30, 30}, ShopFont(13), QStringLiteral("CZ"));
  btEN = MakeButton(this, {272, 24, 30, 30}, ShopFont(13), QStringLiteral("EN"));
  btD = MakeButton(this, {328, 24, 30, 30}, ShopFont(13), QStringLiteral("DE"));
  btVypocet = MakeButton(this, {272, 480, 130, 50}, ShopFont(21, true));
  SetTextColour(btVypocet, Qt::blue);
  lbHelp = MakeLabel(this, {440, 496});
  SetTextColour(lbHelp, Qt::blue);
  setFont(ShopFont(11));

  for (QLineEdit* edit : {edL, edS, edV, edR, edVK, edRK, edM, edCSV})
    edit->installEventFilter(this);
  for (QPushButton* button : {btCSV, btCZ, btEN, btD, btVypocet}) button->installEventFilter(this);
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
  SettingsPath = DeriveSettingsPath(
      environment_.executablePath.empty() ? ExecutablePath() : environment_.executablePath);
  ResetSettings(Settings);
  LoadSettings(Settings, SettingsPath);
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
  edCSV->setText(FromPathBytes(Settings.DataFileView()));
  edCSV->setMaxLength(999);
  btVypocet->hide();
  btCZ->setProperty("Tag", 0);
  btEN->setProperty("Tag", 1);
  btD->setProperty("Tag", 2);
  const auto order = tabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TWmenu::ApplyTexts() {
  using T = CaptionTarget;
  for (const Caption& caption : brimtal::ApplyTexts(Settings.Language)) {
    const QString text = FromCp1250(caption.text);
    switch (caption.target) {
      case T::btCSV:
        btCSV->setText(text);
        break;
      case T::btVypocet:
        btVypocet->setText(text);
        break;
      case T::lbCSV:
        SetCaption(lbCSV, text);
        break;
      default: {
        // The remaining 21 targets run row by row: pre, unit and message labels.
        const int index = static_cast<int>(caption.target) - static_cast<int>(T::lbLpre);
        const Row row = rows()[static_cast<std::size_t>(index % 7)];
        SetCaption(index < 7 ? row.pre : index < 14 ? row.unit : row.post, text);
      }
    }
  }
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
  if (!FirstShowDone && edL->isVisible()) {
    FirstShowDone = true;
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

std::array<QWidget*, 13> TWmenu::tabOrder() const {
  return {edL, edS, edV, edR, edVK, edRK, edM, edCSV, btCSV, btVypocet, btCZ, btEN, btD};
}

}  // namespace brimtal
