#pragma once
// The gauge's part of the settings dialog: the port, chosen from the ports there are (or
// typed), the profile, and Test, which reads one value through the window's own link and
// shows it. While the dialog is open the gauge's lines come here, not into the table.

#include <QGroupBox>

#include "session/session.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace brimtal {

class GaugeLink;

class GaugeSettings : public QGroupBox {
 public:
  GaugeSettings(Session& session, GaugeLink* link, QWidget* parent);
  ~GaugeSettings() override;

  QComboBox *cbPort, *cbProfile;
  QPushButton* btTest;
  QLabel* lbTest;  // the value read, or why there is none

  GaugeChoice choice() const;
  // Whether Test opened the link anew: then the window connects it as chosen again.
  bool tested() const { return tested_; }
  void Test();

 private:
  void ShowState();

  Session& session_;
  GaugeLink* link_;
  std::function<void(const GaugeLine&)> windowOnLine_;
  std::function<void(GaugeState)> windowOnState_;
  bool tested_ = false;
  bool waiting_ = false;  // for the one value Test reads
};

}  // namespace brimtal
