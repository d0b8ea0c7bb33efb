#pragma once
// The crown's shape and its parameters: the choice, the angle of a cosine, a polynomial's
// five coefficients, a point table's editor and its CSV import, and the shape's message
// below them. The fields of the chosen shape alone are shown; each is checked by the
// session's crown inputs as it is left, and what that changed goes to onChanged.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "captions.h"
#include "geometry/length_units.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brimtal {

class Session;
struct ShapeChange;

class ShapeEditor : public QWidget {
 public:
  ShapeEditor(Session& session, QWidget* parent);

  // The places Tab visits, in order: the choice, the angle, a1 to a5, the table's editor
  // and its import.
  std::array<QWidget*, 9> TabStops() const;
  // The captions the window gives their texts, and the shapes' names in the choice.
  std::array<std::pair<CaptionTarget, QWidget*>, 5> CaptionControls() const;
  void NameShapes();
  // The fields as the session holds them, the message of its profile, and the fields of
  // the chosen shape alone, while the measurement is shown.
  void ShowShape();
  void ShowMessage(const std::string& cp1250Message);
  // The coefficients in the units chosen now; a field holding a refused text keeps it.
  void ShowInUnits();
  void ShowForMeasurement();

  // Handlers, public so that tests can drive and trace them.
  void cbShapeChanged(int index);
  void edShapeAngleExit();
  void edShapeCoefficientExit(std::size_t index);
  void btShapeTableClick();
  void btShapeImportClick();

  // Whatever the session made of a field, an import or the table's editor.
  std::function<void(const ShapeChange& change)> onChanged;
  // A CSV file of a point table to import (the window's file dialog); nothing: cancelled.
  std::function<std::optional<QString>()> onChooseTableFile;
  std::function<void(const char* handler, QWidget* control)> traceHandler;

 private:
  Session& session_;
  QLabel *lbShape, *lbShapeAngle, *lbShapeCoefficients;
  QComboBox* cbShape;
  QLineEdit* edShapeAngle;
  std::array<QLineEdit*, 5> edShapeCoefficients{};
  std::array<QLabel*, 5> lbShapeTerms{};  // "a1" ... "a5" beside their fields
  QPushButton *btShapeTable, *btShapeImport;
  QLabel* lbShapePost;
  LengthUnits shownUnits_ = LengthUnits::kMetric;  // what the coefficient fields show
};

}  // namespace brimtal
