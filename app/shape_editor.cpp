/*
 * Creates the panel's widgets once and afterwards only fills, shows and hides them. An edit runs
 * from a Qt signal through Guarded to a handler, which gives it to the session's inputs and passes
 * the resulting ShapeChange to onChanged; the session holds the shape and the widgets mirror it.
 * ShowShape refills the fields from the session, while ShowInUnits converts only the coefficients
 * and relies on shownUnits_, the units they were last written in. Texts are converted between
 * QString and CP1250 on the way in and out. The choice's entries start empty, so NameShapes has to
 * run before they can be read.
 */
#include "shape_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "error_box.h"
#include "geometry/shape_units.h"
#include "point_table_dialog.h"
#include "qt_text.h"
#include "session/measuring_sheet.h"
#include "session/session.h"
#include "shop_look.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// Wraps, so that a long caption grows downwards instead of widening the panel.
QLabel* MakeLabel(QWidget* parent, const std::string& name) {
  QLabel* label = ShopLabel(parent, QString::fromStdString(name));
  label->setWordWrap(true);
  return label;
}

QLineEdit* MakeField(QWidget* parent, const std::string& name, int width) {
  return ShopField(parent, QString::fromStdString(name), width);
}

QPushButton* MakeButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  // Pressed with Enter as well as Space, like the window's other buttons.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

ShapeEditor::ShapeEditor(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("pnShape"));
  lbShape = MakeLabel(this, "lbShape");
  cbShape = new QComboBox(this);
  cbShape->setObjectName(QStringLiteral("cbShape"));
  cbShape->setFont(ShopFont(16));
  // One entry per ShapeKind, so that an entry's index is the enum's value: ShowShape, NameShapes
  // and cbShapeChanged cast between the two.
  for (int i = 0; i < kShapeKindCount; ++i) cbShape->addItem(QString());
  lbShapeAngle = MakeLabel(this, "lbShapeAngle");
  edShapeAngle = MakeField(this, "edShapeAngle", 100);
  lbShapeCoefficients = MakeLabel(this, "lbShapeCoefficients");
  for (std::size_t i = 0; i < edShapeCoefficients.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    edShapeCoefficients[i] = MakeField(this, "edShapeA" + number, 110);
    edShapeCoefficients[i]->setPlaceholderText(QStringLiteral("a%1").arg(i + 1));
    lbShapeTerms[i] = MakeLabel(this, "lbShapeA" + number);
    lbShapeTerms[i]->setWordWrap(false);
    lbShapeTerms[i]->setText(QStringLiteral("a%1").arg(i + 1));
    // editingFinished comes on Enter or when the focus leaves, so a half-typed figure is not
    // checked. The index is captured by value because the loop's variable is gone when the signal
    // arrives.
    connect(edShapeCoefficients[i], &QLineEdit::editingFinished, this,
            [this, i] { Guarded(this, [this, i] { edShapeCoefficientExit(i); }); });
  }
  btShapeTable = MakeButton(this, "btShapeTable");
  btShapeImport = MakeButton(this, "btShapeImport");
  lbShapePost = MakeLabel(this, "lbShapePost");
  SetTextColour(lbShapePost, Qt::red);
  // activated is emitted for the user's choice only, not for setCurrentIndex, so ShowShape can set
  // the entry without setting off cbShapeChanged again.
  connect(cbShape, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { Guarded(this, [this, index] { cbShapeChanged(index); }); });
  connect(edShapeAngle, &QLineEdit::editingFinished, this,
          [this] { Guarded(this, [this] { edShapeAngleExit(); }); });
  connect(btShapeTable, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btShapeTableClick(); }); });
  connect(btShapeImport, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btShapeImportClick(); }); });

  // The choice, then the fields of the chosen shape only, in a grid as narrow as the
  // grind's fields, so that no shape widens the panel past a shop panel's screen. The
  // coefficients go two a row, each named, and read a1 to a5 in the Tab order.
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(2);
  grid->addWidget(lbShape, 0, 0, 1, 2);
  grid->addWidget(cbShape, 0, 2, 1, 2, Qt::AlignLeft);
  grid->addWidget(lbShapeAngle, 1, 0, 1, 2);
  grid->addWidget(edShapeAngle, 1, 2, 1, 2, Qt::AlignLeft);
  grid->addWidget(btShapeTable, 2, 0, 1, 4, Qt::AlignLeft);
  grid->addWidget(btShapeImport, 3, 0, 1, 4, Qt::AlignLeft);
  grid->addWidget(lbShapeCoefficients, 4, 0, 1, 4);
  for (std::size_t i = 0; i < edShapeCoefficients.size(); ++i) {
    // Each pair takes two columns, label then field: a2 (i = 1) lands in row 5, columns 2 and 3,
    // and a5 (i = 4) in row 7, columns 0 and 1.
    const int row = 5 + static_cast<int>(i / 2), column = 2 * static_cast<int>(i % 2);
    grid->addWidget(lbShapeTerms[i], row, column);
    grid->addWidget(edShapeCoefficients[i], row, column + 1, Qt::AlignLeft);
  }
  grid->setColumnStretch(3, 1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(grid);
  column->addWidget(lbShapePost);
}

// Holds the controls of every shape, since Qt passes over hidden ones. The order is not the
// grid's, where the two buttons stand above the coefficients.
std::array<QWidget*, 9> ShapeEditor::TabStops() const {
  return {cbShape,
          edShapeAngle,
          edShapeCoefficients[0],
          edShapeCoefficients[1],
          edShapeCoefficients[2],
          edShapeCoefficients[3],
          edShapeCoefficients[4],
          btShapeTable,
          btShapeImport};
}

// lbShapePost and the a1 to a5 labels are left out, as their texts are set in this class.
std::array<std::pair<CaptionTarget, QWidget*>, 5> ShapeEditor::CaptionControls() const {
  using T = CaptionTarget;
  return {{{T::lbShape, lbShape},
           {T::lbShapeAngle, lbShapeAngle},
           {T::lbShapeCoefficients, lbShapeCoefficients},
           {T::btShapeTable, btShapeTable},
           {T::btShapeImport, btShapeImport}}};
}

// Renames the entries in place, which keeps the selected one, so it can run again after a change
// of language.
void ShapeEditor::NameShapes() {
  for (int i = 0; i < kShapeKindCount; ++i) {
    const TextId name = ShapeNameText(static_cast<ShapeKind>(i));
    cbShape->setItemText(i, FromCp1250(TextTable(name, session_.language())));
  }
}

// Overwrites whatever was typed, refused texts included. shownUnits_ is set along with the
// coefficients because ShowInUnits later compares against it.
void ShapeEditor::ShowShape() {
  const ShapeFields fields = session_.Inputs().ShapeFieldTexts();
  cbShape->setCurrentIndex(static_cast<int>(fields.kind));
  edShapeAngle->setText(FromCp1250(fields.angle));
  for (std::size_t i = 0; i < edShapeCoefficients.size(); ++i) {
    edShapeCoefficients[i]->setText(FromCp1250(fields.coefficients[i]));
  }
  shownUnits_ = session_.units();
  ShowMessage(fields.message);
  ShowForMeasurement();
}

// Call it once the session has its new units. Each kept coefficient is formatted in the old units
// and compared with the field's text; only a match is replaced.
void ShapeEditor::ShowInUnits() {
  const CrownShape& shape = session_.Inputs().shape();
  const ShapeFields fields = session_.Inputs().ShapeFieldTexts();
  for (std::size_t i = 0; i < edShapeCoefficients.size(); ++i) {
    // A field showing its kept figure follows the units; one typed and refused stays.
    const std::string before =
        ShapeFigureText(shape.coefficients[i], CoefficientFigure(i), shownUnits_);
    if (ToCp1250(edShapeCoefficients[i]->text()) == before) {
      edShapeCoefficients[i]->setText(FromCp1250(fields.coefficients[i]));
    }
  }
  // Only after the loop, which still needs the old units to recognise the kept figures.
  shownUnits_ = session_.units();
}

void ShapeEditor::ShowMessage(const std::string& cp1250Message) {
  lbShapePost->setText(FromCp1250(cp1250Message));
}

// Sets every field on each call, so those of the previous shape disappear. For a circle no test
// holds, and only the choice and the message remain.
void ShapeEditor::ShowForMeasurement() {
  // Shown with the measurement, while the session offers Calculate.
  setVisible(session_.Inputs().CalculateOffered());
  const ShapeKind kind = session_.Inputs().shape().kind;
  lbShapeAngle->setVisible(kind == ShapeKind::kCosine);
  edShapeAngle->setVisible(kind == ShapeKind::kCosine);
  lbShapeCoefficients->setVisible(kind == ShapeKind::kPolynomial);
  for (QLineEdit* field : edShapeCoefficients) field->setVisible(kind == ShapeKind::kPolynomial);
  for (QLabel* term : lbShapeTerms) term->setVisible(kind == ShapeKind::kPolynomial);
  btShapeTable->setVisible(kind == ShapeKind::kPointTable);
  btShapeImport->setVisible(kind == ShapeKind::kPointTable);
}

void ShapeEditor::cbShapeChanged(int index) {
  if (traceHandler) traceHandler("cbShapeChanged", cbShape);
  // Checked before the cast, so that no value outside ShapeKind reaches the session.
  if (index < 0 || index >= kShapeKindCount) return;
  if (onChanged) onChanged(session_.Inputs().ChooseShape(static_cast<ShapeKind>(index)));
  // Read back from the session, so the panel shows the shape it holds.
  ShowShape();
}

void ShapeEditor::edShapeAngleExit() {
  if (traceHandler) traceHandler("edShapeAngleExit", edShapeAngle);
  const ShapeChange change = session_.Inputs().SetShapeAngle(ToCp1250(edShapeAngle->text()));
  // An accepted figure is rewritten as the session words it; a refused one stays for the operator
  // to correct. onChanged hears of both.
  if (change.accepted) edShapeAngle->setText(FromCp1250(change.shown));
  if (onChanged) onChanged(change);
}

void ShapeEditor::edShapeCoefficientExit(std::size_t index) {
  // at() throws for an index above 4, before the session is touched.
  QLineEdit* field = edShapeCoefficients.at(index);
  if (traceHandler) traceHandler("edShapeCoefficientExit", field);
  const ShapeChange change = session_.Inputs().SetShapeCoefficient(index, ToCp1250(field->text()));
  if (change.accepted) field->setText(FromCp1250(change.shown));
  if (onChanged) onChanged(change);
}

void ShapeEditor::btShapeTableClick() {
  if (traceHandler) traceHandler("btShapeTableClick", btShapeTable);
  PointTableDialog dialog(session_, this);
  dialog.onChooseFile = onChooseTableFile;
  // Unlike the fields' handlers, this passes on accepted changes only.
  dialog.onChanged = [this](const ShapeChange& change) {
    if (change.accepted && onChanged) onChanged(change);
  };
  // exec() returns when the dialog is closed, so the local dialog outlives its use.
  dialog.exec();
}

// The table has no field in this panel, so nothing is refilled after an import.
void ShapeEditor::btShapeImportClick() {
  if (traceHandler) traceHandler("btShapeImportClick", btShapeImport);
  if (!onChooseTableFile) return;
  const std::optional<QString> path = onChooseTableFile();
  if (!path) return;
  if (onChanged) onChanged(session_.Inputs().ImportPointTable(ToUtf8(*path)));
}

}  // namespace brimtal
