#pragma once
// A gauge on a serial port (RS-232, or USB presenting a virtual COM port), event-driven
// on the loop of the thread that makes it: nothing here waits for the port. A port that is missing,
// busy or goes away (a USB adapter unplugged) is looked for again every retry interval and opened
// when it is back.

#include <QTimer>
#include <memory>
#include <string>

#include "gauge/gauge_link.h"
#include "serial_port.h"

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
  void SetAnswerInterval(int ms) { answer_.setInterval(ms); }

 private:
  void TryOpen();
  void PortFailed(SerialError error);
  void ReadAvailable();
  void ClosePort();
  void SetState(GaugeState state);

  std::unique_ptr<SerialPort> serial_;
  std::unique_ptr<SerialPort> closed_;  // the port closed last
  std::unique_ptr<GaugeLineDecoder> decoder_;
  GaugeProfile profile_;
  std::string port_;
  std::string failure_;
  GaugeState state_ = GaugeState::kNone;
  bool late_ = false;        // a request went unanswered: lines are refused until the next
  unsigned generation_ = 0;  // a new Connect or Disconnect ends what the old one began
  QTimer retry_, lineCut_, answer_;
};

}  // namespace brimtal
