#pragma once
// The main window: its controls, the order of start-up and the wiring of its events.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "save_dialog.h"
#include "texts/apply_texts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brimtal {

class PlotView;
class ReadingTable;
class Session;
struct PathChange;
struct ResultRows;
enum TextId : int;

// What the window takes from its surroundings; tests give their own.
struct WindowEnvironment {
  std::unique_ptr<SaveDialog> saveDialog;  // null: Qt's file dialog
};

// The window holds its controls and nothing else: the session owns the state and runs
// the workflows, and the handlers apply what it returns.
class TWmenu : public QWidget {
 public:
  explicit TWmenu(Session& session, WindowEnvironment environment = {});
  ~TWmenu() override;

  struct Row {
    QLabel* pre;
    QLineEdit* ed;
    QLabel* unit;
    QLabel* post;
  };

  // Controls, named as the operators' documentation names them.
  QLabel *lbLpre, *lbSpre, *lbVpre, *lbRpre, *lbVKpre, *lbRKpre, *lbMpre;
  QLineEdit *edL, *edS, *edV, *edR, *edVK, *edRK, *edM;
  QLabel *lbLunit, *lbSunit, *lbVunit, *lbRunit, *lbVKunit, *lbRKunit, *lbMunit;
  QLabel *lbLpost, *lbSpost, *lbVpost, *lbRpost, *lbVKpost, *lbRKpost, *lbMpost;
  QLabel* lbCSV;
  QLineEdit* edCSV;
  QLabel* lbCSVpost;  // why a path cannot be stored
  QPushButton *btCSV, *btCZ, *btEN, *btD, *btVypocet;
  QLabel* lbHelp;

  // The measurement, beyond the documented controls: the tolerance, the reading table (made
  // when it is first shown), why a reading was refused, the verdict, and reopening.
  QLabel *lbTolerance, *lbToleranceUnit;
  QLineEdit* edTolerance;
  QLabel *lbReadingsPost, *lbVerdict;
  QPushButton *btOpen, *btPdf, *btPrint;
  ReadingTable* tbReadings = nullptr;
  PlotView* pvCrown = nullptr;  // the crown plot, made once L and h are accepted

  std::array<Row, 7> rows() const;
  // The documented 13 places, with the measurement's controls after the Calculate button.
  std::array<QWidget*, 18> tabOrder() const;
  const QString& savedText() const { return SavedText; }

  // Handlers, public so that tests can trace their order.
  void edLEnter(QLineEdit* sender);
  void edLExit(QLineEdit* sender);
  void edLKeyPress(QLineEdit* sender, char key);
  void edCSVExit();
  void btCSVClick();
  void btCZClick(QPushButton* sender);
  void btVypocetClick();
  void btVypocetExit();
  void edToleranceExit();
  bool ReadingEntered(int row, int side, const QString& text);
  void btOpenClick();
  void btPdfClick();
  void btPrintClick();
  void CopyReadings();

  // Tests observe the handlers and the status line through these, in the order they run.
  std::function<void(const char* handler, QWidget* control)> traceHandler;
  std::function<void(const QString& status)> traceStatus;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CreateControls();
  void FormCreate();
  void FormShow();
  void ApplyTexts();
  void ArrangeRows();
  void ApplyResultRows(const ResultRows& result);
  void ApplyPathChange(const PathChange& change);
  void ShowMeasurement(bool shown);
  ReadingTable* MakeReadingTable();
  void FillReadingTable();
  void ShowReadingRow(int row);
  void ShowSummary();
  void ShowPlot();
  void BindCaption(CaptionTarget target, QWidget* control);
  QString Text(TextId id) const;
  void MoveFocusToNext(QWidget* from);
  void ControlEntered(QWidget* control);
  void ControlLeft(QWidget* control);
  void SetCaption(QLabel* label, const QString& text);
  void SetStatus(const QString& text);
  void FitOuterSize();

  Session& session_;
  WindowEnvironment environment_;
  QString SavedText;
  // Which control each caption goes to, filled where the controls are made.
  std::array<QWidget*, kCaptionCount> captionControls_{};
  QWidget* activeControl_ = nullptr;  // the control the operator is in, as the window sees it
  bool firstShowDone_ = false;
  bool outerSizeFitted_ = false;
};

}  // namespace brimtal
