#include "serial_gauge_link.h"

#include <QSerialPort>

namespace brimtal {
namespace {

QSerialPort::DataBits DataBitsOf(int bits) {
  switch (bits) {
    case 5:
      return QSerialPort::Data5;
    case 6:
      return QSerialPort::Data6;
    case 7:
      return QSerialPort::Data7;
    default:
      return QSerialPort::Data8;
  }
}

QSerialPort::Parity ParityOf(Parity parity) {
  switch (parity) {
    case Parity::kEven:
      return QSerialPort::EvenParity;
    case Parity::kOdd:
      return QSerialPort::OddParity;
    case Parity::kMark:
      return QSerialPort::MarkParity;
    case Parity::kSpace:
      return QSerialPort::SpaceParity;
    case Parity::kNone:
      break;
  }
  return QSerialPort::NoParity;
}

QSerialPort::FlowControl FlowOf(FlowControl flow) {
  switch (flow) {
    case FlowControl::kHardware:
      return QSerialPort::HardwareControl;
    case FlowControl::kSoftware:
      return QSerialPort::SoftwareControl;
    case FlowControl::kNone:
      break;
  }
  return QSerialPort::NoFlowControl;
}

}  // namespace

SerialGaugeLink::SerialGaugeLink() {
  retry_.setInterval(kRetryMs);
  retry_.setSingleShot(true);
  lineCut_.setSingleShot(true);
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
    if (state_ == GaugeState::kWaiting) SetState(GaugeState::kNoAnswer);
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
  ClosePort();
  decoder_.reset();
  port_.clear();
  failure_.clear();
  SetState(GaugeState::kNone);
}

void SerialGaugeLink::ClosePort() {
  if (!serial_) return;
  QObject::disconnect(serial_.get(), nullptr, nullptr, nullptr);
  serial_->close();
  // This may run inside one of the port's own signals: the port is deleted at the next
  // close, or with the link, when they are long done.
  closed_ = std::move(serial_);
}

void SerialGaugeLink::TryOpen() {
  if (!decoder_) return;
  auto serial = std::make_unique<QSerialPort>();
  serial->setPortName(QString::fromStdString(port_));
  serial->setBaudRate(profile_.baud);
  serial->setDataBits(DataBitsOf(profile_.dataBits));
  serial->setParity(ParityOf(profile_.parity));
  serial->setStopBits(profile_.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  serial->setFlowControl(FlowOf(profile_.flowControl));
  if (!serial->open(QIODevice::ReadWrite)) {
    failure_ = serial->errorString().toStdString();
    const QSerialPort::SerialPortError error = serial->error();
    // A port that went away stays "gone" while it is looked for, not "not found".
    if (error == QSerialPort::PermissionError) {
      SetState(GaugeState::kBusy);
    } else if (error == QSerialPort::DeviceNotFoundError) {
      if (state_ != GaugeState::kGone) SetState(GaugeState::kNotFound);
    } else {
      SetState(GaugeState::kFailed);
    }
    retry_.start();
    return;
  }
  serial_ = std::move(serial);
  QObject::connect(serial_.get(), &QSerialPort::readyRead, serial_.get(),
                   [this] { ReadAvailable(); });
  QObject::connect(serial_.get(), &QSerialPort::errorOccurred, serial_.get(),
                   [this](QSerialPort::SerialPortError error) { PortFailed(error); });
  failure_.clear();
  SetState(GaugeState::kConnected);
  // Bytes that came while the port was being opened.
  if (serial_->bytesAvailable() > 0) ReadAvailable();
}

void SerialGaugeLink::PortFailed(int error) {
  if (error == QSerialPort::NoError || !serial_) return;
  failure_ = serial_->errorString().toStdString();
  ClosePort();
  lineCut_.stop();
  answer_.stop();
  // A line begun before the port went is a cut line.
  const unsigned generation = generation_;
  if (const std::optional<GaugeLine> cut = decoder_ ? decoder_->Cut() : std::nullopt) {
    if (onLine) onLine(*cut);
  }
  if (generation != generation_) return;
  SetState(error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                   error == QSerialPort::DeviceNotFoundError
               ? GaugeState::kGone
               : GaugeState::kFailed);
  retry_.start();
}

void SerialGaugeLink::ReadAvailable() {
  if (!serial_ || !decoder_) return;
  const QByteArray bytes = serial_->readAll();
  const unsigned generation = generation_;
  for (const GaugeLine& line : decoder_->Feed(
           std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    answer_.stop();
    if (state_ == GaugeState::kWaiting || state_ == GaugeState::kNoAnswer)
      SetState(GaugeState::kConnected);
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
  serial_->write(profile_.request.data(), static_cast<qint64>(profile_.request.size()));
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
