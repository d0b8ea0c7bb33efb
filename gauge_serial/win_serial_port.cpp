// The serial port through Windows' own COM calls: CreateFile on \\.\COMn, the line set
// with SetCommState, and a reader thread whose reads return after a short gap in the
// bytes. What it reads is handed to the loop of the thread that opened the port.
#include <windows.h>

#include <QObject>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/windows/system_text.h"
#include "platform/windows/wide_path.h"
#include "serial_port.h"

namespace brimtal {
namespace {

BYTE ParityOf(Parity parity) {
  switch (parity) {
    case Parity::kEven:
      return EVENPARITY;
    case Parity::kOdd:
      return ODDPARITY;
    case Parity::kMark:
      return MARKPARITY;
    case Parity::kSpace:
      return SPACEPARITY;
    case Parity::kNone:
      break;
  }
  return NOPARITY;
}

class WinSerialPort final : public SerialPort {
 public:
  ~WinSerialPort() override { Close(); }

  bool Open(const std::string& name, const GaugeProfile& profile) override {
    Close();
    // \\.\ reaches COM10 and above too, and any device name the system gives a port.
    handle_ = CreateFileW((L"\\\\.\\" + WidePath(name)).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                          nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      Fail(code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND     ? SerialError::kNotFound
           : code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ? SerialError::kBusy
                                                                            : SerialError::kOther,
           code);
      return false;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts{};
    // A read returns after a 10 ms gap in the bytes, or after 50 ms without any: the
    // thread looks at its stop flag that often, and a burst comes in large pieces.
    timeouts.ReadIntervalTimeout = 10;
    timeouts.ReadTotalTimeoutConstant = 50;
    timeouts.WriteTotalTimeoutConstant = 1000;
    bool set = GetCommState(handle_, &dcb) != 0;
    if (set) {
      dcb.BaudRate = static_cast<DWORD>(profile.baud);
      dcb.ByteSize = static_cast<BYTE>(profile.dataBits);
      dcb.Parity = ParityOf(profile.parity);
      dcb.fParity = profile.parity != Parity::kNone;
      dcb.StopBits = profile.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
      dcb.fBinary = TRUE;
      dcb.fDtrControl = DTR_CONTROL_ENABLE;  // many gauges take their power or "ready" from it
      const bool hardware = profile.flowControl == FlowControl::kHardware;
      const bool software = profile.flowControl == FlowControl::kSoftware;
      dcb.fOutxCtsFlow = hardware;
      dcb.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
      dcb.fOutX = software;
      dcb.fInX = software;
      dcb.fOutxDsrFlow = FALSE;
      dcb.fDsrSensitivity = FALSE;
      dcb.fAbortOnError = FALSE;
      set = SetCommState(handle_, &dcb) != 0 && SetCommTimeouts(handle_, &timeouts) != 0;
    }
    if (!set) {
      Fail(SerialError::kOther, GetLastError());
      CloseHandle(handle_);
      handle_ = INVALID_HANDLE_VALUE;
      return false;
    }
    error_ = SerialError::kNone;
    errorText_.clear();
    stop_ = false;
    reader_ = std::thread([this] { ReadUntilStopped(); });
    return true;
  }

  void Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    stop_ = true;
    CancelIoEx(handle_, nullptr);
    if (reader_.joinable()) reader_.join();
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    std::lock_guard lock(mutex_);
    received_.clear();
    told_ = false;
  }

  std::string ReadAll() override {
    std::lock_guard lock(mutex_);
    told_ = false;
    return std::exchange(received_, {});
  }

  void Write(std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      Fail(SerialError::kOther, GetLastError());
      if (onError) onError(error_);
    }
  }

  SerialError error() const override { return error_; }
  std::string errorText() const override { return errorText_; }

 private:
  void Fail(SerialError error, DWORD code) {
    error_ = error;
    errorText_ = SystemText(code);
  }

  void ReadUntilStopped() {
    char buffer[4096];
    while (!stop_) {
      DWORD got = 0;
      bool gone = !ReadFile(handle_, buffer, sizeof buffer, &got, nullptr);
      // A read that timed out may also be a port gone quietly (Wine's pseudo-terminal
      // whose other end closed reads nothing forever); asking for the line's errors
      // fails then, and clears a framing or overrun error otherwise.
      DWORD lineErrors = 0;
      if (!gone && got == 0) gone = !ClearCommError(handle_, &lineErrors, nullptr);
      if (gone) {
        const DWORD code = GetLastError();
        if (stop_) return;
        // The port went away under the read: an unplugged adapter.
        QMetaObject::invokeMethod(
            &context_,
            [this, code] {
              Fail(SerialError::kGone, code);
              if (onError) onError(error_);
            },
            Qt::QueuedConnection);
        return;
      }
      if (got == 0) continue;
      std::lock_guard lock(mutex_);
      received_.append(buffer, got);
      if (told_) continue;  // the loop has not taken the last ones yet: it takes these too
      told_ = true;
      QMetaObject::invokeMethod(
          &context_,
          [this] {
            if (onReadyRead) onReadyRead();
          },
          Qt::QueuedConnection);
    }
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  bool told_ = false;  // a ready-read is on its way to the loop
  SerialError error_ = SerialError::kNone;
  std::string errorText_;
  // What the reader hands over runs on the loop of the thread that made the port; events
  // still queued when the port is deleted go with this.
  QObject context_;
};

}  // namespace

std::unique_ptr<SerialPort> MakeSerialPort() {
  return std::make_unique<WinSerialPort>();
}

}  // namespace brimtal
