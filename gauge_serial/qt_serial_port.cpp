// The serial port through Qt Serial Port.
#include <QSerialPort>

#include "serial_module.h"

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

// ReadError counts as gone, like ResourceError, so that the link shows kGone and not kFailed when
// a port fails while open. Errors without a case of their own become kOther.
SerialError ErrorOf(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::NoError:
      return SerialError::kNone;
    case QSerialPort::DeviceNotFoundError:
      return SerialError::kNotFound;
    case QSerialPort::PermissionError:
      return SerialError::kBusy;
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
      return SerialError::kGone;
    default:
      return SerialError::kOther;
  }
}

class QtSerialPort final : public SerialPort {
 public:
  // The settings are made before open, which applies them to the device. The signals are connected
  // only once open has succeeded, so a failed open reaches the caller by the false result, with
  // error() and errorText() telling why, and never through onError.
  bool Open(const std::string& name, const GaugeProfile& profile) override {
    port_.setPortName(QString::fromStdString(name));
    port_.setBaudRate(profile.baud);
    port_.setDataBits(DataBitsOf(profile.dataBits));
    port_.setParity(ParityOf(profile.parity));
    port_.setStopBits(profile.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(FlowOf(profile.flowControl));
    if (!port_.open(QIODevice::ReadWrite)) return false;
    // The handler is looked up at each signal, as the link sets it only after Open returns; until
    // then it is empty and the signal is dropped. The link therefore reads once itself after
    // opening.
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] {
      if (onReadyRead) onReadyRead();
    });
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError error) {
                       // Qt also emits this signal with NoError when it clears the error state,
                       // which is no failure to report.
                       if (error != QSerialPort::NoError && onError) onError(ErrorOf(error));
                     });
    return true;
  }
  // Disconnecting first keeps signals raised by closing from reaching the handlers.
  void Close() override {
    QObject::disconnect(&port_, nullptr, nullptr, nullptr);
    port_.close();
  }
  std::string ReadAll() override { return port_.readAll().toStdString(); }
  // The bytes are only queued here; Qt sends them from the event loop, so the call does not wait
  // for the gauge.
  void Write(std::string_view bytes) override {
    port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  SerialError error() const override { return ErrorOf(port_.error()); }
  std::string errorText() const override { return port_.errorString().toStdString(); }

 private:
  QSerialPort port_;
};

}  // namespace

std::unique_ptr<SerialPort> MakeQtSerialPort() {
  return std::make_unique<QtSerialPort>();
}

}  // namespace brimtal
