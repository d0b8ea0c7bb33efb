#include "serial_gauge_link.h"

#include <chrono>

namespace brimtal {
namespace {

std::chrono::milliseconds Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

SerialGaugeLink::SerialGaugeLink() {
  retry_.setInterval(kRetryMs);
  retry_.setSingleShot(true);
  lineCut_.setSingleShot(true);
  // Never before the line timeout: a coarse timer may fire a little early.
  lineCut_.setTimerType(Qt::PreciseTimer);
  answer_.setSingleShot(true);
  answer_.setInterval(kAnswerMs);
  QObject::connect(&retry_, &QTimer::timeout, &retry_, [this] { TryOpen(); });
  QObject::connect(&lineCut_, &QTimer::timeout, &lineCut_, [this] {
    if (!decoder_) return;
    const unsigned generation = generation_;
    if (const std::optional<GaugeLine> cut = decoder_->Cut()) {
      if (onLine) onLine(*cut);
    }
    if (generation == generation_ && state_ == GaugeState::kReading)
      SetState(GaugeState::kConnected);
  });
  QObject::connect(&answer_, &QTimer::timeout, &answer_, [this] {
    if (state_ != GaugeState::kWaiting) return;
    // An answer after this may be to an earlier request: none is taken until the next.
    late_ = true;
    SetState(GaugeState::kNoAnswer);
  });
}

SerialGaugeLink::~SerialGaugeLink() {
  onState = nullptr;
  onLine = nullptr;
  Disconnect();
}

void SerialGaugeLink::Connect(const std::string& port, const GaugeProfile& profile) {
  Disconnect();
  if (port.empty()) return;
  port_ = port;
  profile_ = profile;
  decoder_ = std::make_unique<GaugeLineDecoder>(profile);
  TryOpen();
}

void SerialGaugeLink::Disconnect() {
  ++generation_;
  retry_.stop();
  lineCut_.stop();
  answer_.stop();
  late_ = false;
  ClosePort();
  decoder_.reset();
  port_.clear();
  failure_.clear();
  SetState(GaugeState::kNone);
}

void SerialGaugeLink::ClosePort() {
  if (!serial_) return;
  serial_->onReadyRead = nullptr;
  serial_->onError = nullptr;
  serial_->Close();
  // This may run inside one of the port's own signals: the port is deleted at the next
  // close, or with the link, when they are long done.
  closed_ = std::move(serial_);
}

void SerialGaugeLink::TryOpen() {
  if (!decoder_) return;
  std::unique_ptr<SerialPort> serial = MakeSerialPort();
  if (!serial->Open(port_, profile_)) {
    failure_ = serial->errorText();
    // A port that went away stays "gone" while it is looked for, not "not found".
    switch (serial->error()) {
      case SerialError::kBusy:
        SetState(GaugeState::kBusy);
        break;
      case SerialError::kNotFound:
        if (state_ != GaugeState::kGone) SetState(GaugeState::kNotFound);
        break;
      default:
        SetState(GaugeState::kFailed);
    }
    retry_.start();
    return;
  }
  serial_ = std::move(serial);
  // What came before the port went is gone with it.
  decoder_->Reset();
  serial_->onReadyRead = [this] { ReadAvailable(); };
  serial_->onError = [this](SerialError error) { PortFailed(error); };
  failure_.clear();
  SetState(GaugeState::kConnected);
  // Bytes that came while the port was being opened.
  ReadAvailable();
}

void SerialGaugeLink::PortFailed(SerialError error) {
  if (error == SerialError::kNone || !serial_) return;
  failure_ = serial_->errorText();
  ClosePort();
  lineCut_.stop();
  answer_.stop();
  // A line begun before the port went is a cut line.
  const unsigned generation = generation_;
  if (const std::optional<GaugeLine> cut = decoder_ ? decoder_->Cut() : std::nullopt) {
    if (onLine) onLine(*cut);
  }
  if (generation != generation_) return;
  SetState(error == SerialError::kGone || error == SerialError::kNotFound ? GaugeState::kGone
                                                                          : GaugeState::kFailed);
  retry_.start();
}

void SerialGaugeLink::ReadAvailable() {
  if (!serial_ || !decoder_) return;
  const std::string bytes = serial_->ReadAll();
  if (bytes.empty()) return;
  const unsigned generation = generation_;
  for (GaugeLine& line : decoder_->Feed(bytes, Now())) {
    if (late_) {
      line = {GaugeRefusal::kLate, {}, line.shown};
    } else {
      answer_.stop();
      if (state_ == GaugeState::kWaiting) SetState(GaugeState::kConnected);
    }
    if (onLine) onLine(line);
    if (generation != generation_) return;  // the handler connected anew or closed
  }
  if (decoder_->LineBegun()) {
    lineCut_.start(profile_.lineTimeoutMs);
    if (state_ == GaugeState::kConnected) SetState(GaugeState::kReading);
  } else {
    lineCut_.stop();
    if (state_ == GaugeState::kReading) SetState(GaugeState::kConnected);
  }
}

bool SerialGaugeLink::Request() {
  if (!serial_ || profile_.request.empty()) return false;
  serial_->Write(profile_.request);
  late_ = false;
  SetState(GaugeState::kWaiting);
  answer_.start();
  return true;
}

void SerialGaugeLink::SetState(GaugeState state) {
  if (state == state_) return;
  state_ = state;
  if (onState) onState(state);
}

}  // namespace brimtal
