#pragma once
// A gauge on a serial port (RS-232, or USB presenting a virtual COM port) through Qt
// Serial Port, event-driven on the loop of the thread that makes it: nothing here waits
// for the port. A port that is missing, busy or goes away (a USB adapter unplugged) is
// looked for again every retry interval and opened when it is back.

#include <QTimer>
#include <memory>
#include <string>

#include "gauge/gauge_link.h"

class QSerialPort;

namespace brimtal {

class SerialGaugeLink final : public GaugeLink {
 public:
  SerialGaugeLink();
  ~SerialGaugeLink() override;

  void Connect(const std::string& port, const GaugeProfile& profile) override;
  void Disconnect() override;
  bool Request() override;
  GaugeState state() const override { return state_; }
  const std::string& port() const override { return port_; }
  std::string failureDetail() const override { return failure_; }

  // How long a missing, busy or gone port waits before it is tried again, and how long a
  // request waits for its answer.
  static constexpr int kRetryMs = 1000;
  static constexpr int kAnswerMs = 2000;
  void SetRetryInterval(int ms) { retry_.setInterval(ms); }

 private:
  void TryOpen();
  void PortFailed(int error);
  void ReadAvailable();
  void ClosePort();
  void SetState(GaugeState state);

  std::unique_ptr<QSerialPort> serial_;
  std::unique_ptr<QSerialPort> closed_;  // the port closed last
  std::unique_ptr<GaugeLineDecoder> decoder_;
  GaugeProfile profile_;
  std::string port_;
  std::string failure_;
  GaugeState state_ = GaugeState::kNone;
  unsigned generation_ = 0;  // a new Connect or Disconnect ends what the old one began
  QTimer retry_, lineCut_, answer_;
};

}  // namespace brimtal
