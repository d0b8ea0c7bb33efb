#pragma once
// The main window: its controls, the order of start-up and the wiring of its events.

#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "captions.h"
#include "file_dialog.h"
#include "history/history_server.h"
#include "session/gauge_connection.h"
#include "session/session.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brimtal {

class GaugeLink;
class HistoryWindow;
class MeasuringPanel;
class Session;
struct PathChange;
struct ResultRows;
struct ResultRowTexts;
enum TextId : int;

// What the window takes from its surroundings; tests give their own.
struct WindowEnvironment {
  std::unique_ptr<FileDialog> fileDialog;  // null: Qt's file dialog
  HistoryServerOpener historyServer;       // null: no shop server, this PC's history only
  std::function<std::unique_ptr<GaugeLink>()> makeGaugeLink;  // null: a serial port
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

  std::array<Row, 7> rows() const;
  // The documented 13 places, with the measurement's controls after the Calculate button.
  // The rows, the path, Calculate, the measuring panel's 14, the six documents' and
  // settings' buttons, then a button for each language.
  static constexpr std::size_t kTabStops = 10 + 14 + 6 + kLanguageCount;
  std::array<QWidget*, kTabStops> tabOrder() const;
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
  void btOpenClick();
  void btPdfClick();
  // The next pass's correction table: into the grinder's folder, or where a dialog says.
  void btCorrectionClick();
  void btPrintClick();
  void btHistoryClick();
  void btSettingsClick();
  void btReadClick();  // Read or F2: asks the gauge for a reading

  GaugeLink& gauge() const { return *gauge_; }

  // Tests observe the handlers and the status line through these, in the order they run.
  std::function<void(const char* handler, QWidget* control)> traceHandler;
  std::function<void(const QString& status)> traceStatus;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void FormCreate();
  void FormShow();
  void ApplyTexts();
  // The units changed: every caption, row, field and table shows its figures in them.
  void ShowInUnits();
  void ArrangeRows();
  void ApplyResultRows(const ResultRows& result, const ResultRowTexts& texts);
  void ApplyPathChange(const PathChange& change);
  void MakeMeasuringPanel();
  void ChainTabOrder();
  void UpdateDocumentButtons();
  bool RefuseDocument();
  void RoomForTheMeasuringPanel();
  void KeepOnScreen();
  void BindCaption(CaptionTarget target, QWidget* control);
  QString Text(TextId id) const;
  void MoveFocusToNext(QWidget* from);
  void ControlEntered(QWidget* control);
  void ControlLeft(QWidget* control);
  void SetCaption(QLabel* label, const QString& text);
  void SetStatus(const QString& text);
  void FitOuterSize();
  void HistoryServerChanged();
  void HistoryServerChecked();
  void RetryWaiting();
  void MakeGaugeControls();
  void StartGauge();
  void ShowGaugeState();

  // Controls, named as the operators' documentation names them.
  QLabel *lbLpre, *lbSpre, *lbVpre, *lbRpre, *lbVKpre, *lbRKpre, *lbMpre;
  QLineEdit *edL, *edS, *edV, *edR, *edVK, *edRK, *edM;
  QLabel *lbLunit, *lbSunit, *lbVunit, *lbRunit, *lbVKunit, *lbRKunit, *lbMunit;
  QLabel *lbLpost, *lbSpost, *lbVpost, *lbRpost, *lbVKpost, *lbRKpost, *lbMpost;
  QLabel* lbCSV;
  QLineEdit* edCSV;
  QLabel* lbCSVpost;  // why a path cannot be stored
  QPushButton *btCSV, *btCZ, *btEN, *btD, *btVypocet;
  std::array<QPushButton*, kLanguageCount> btLanguages{};  // btCZ, btEN, btD and the others
  QLabel* lbHelp;

  // Beyond the documented controls: reopening and the protocol's other forms, below the
  // rows; the rows' fixed panel; and the measuring panel beside it.
  QPushButton *btOpen, *btPdf, *btCorrection, *btPrint, *btHistory, *btSettings;
  QWidget* pnRows;
  MeasuringPanel* pnMeasuring;

  Session& session_;
  WindowEnvironment environment_;
  QString SavedText;
  // Which control each caption goes to, filled where the controls are made.
  std::array<QWidget*, kCaptionCount> captionControls_{};
  QWidget* activeControl_ = nullptr;  // the control the operator is in, as the window sees it
  bool firstShowDone_ = false;
  bool doneShown_ = false;   // the status line says a write was done, and may say what waits
  bool statusSaid_ = false;  // the status line says something: a note waits its turn
  bool outerSizeFitted_ = false;
  bool placeRestored_ = false;
  std::vector<QKeySequence> shortcuts_;
  QPointer<HistoryWindow> historyWindow_;  // the window's own, taken before any field's
  bool panelRoomMade_ = false;
  // The gauge on a serial port, connected as the session's choice says.
  std::unique_ptr<GaugeLink> gauge_;
  std::unique_ptr<GaugeConnection> gaugeConnection_;
};

}  // namespace brimtal
