#pragma once
// A gauge played on the master side of a pseudo-terminal: Brimtal opens the slave as its
// serial port, here through a symbolic link, so that the gauge can be unplugged (the
// master closed: the slave goes away) and plugged in again (a new pair, the link pointed
// at its slave) as a USB adapter would be. POSIX only.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace brimtal::testing {

class PtyGauge {
 public:
  // link: the path Brimtal is given as its port.
  explicit PtyGauge(std::string link) : link_(std::move(link)) { PlugIn(); }
  ~PtyGauge() { Unplug(); }
  PtyGauge(const PtyGauge&) = delete;
  PtyGauge& operator=(const PtyGauge&) = delete;

  const std::string& port() const { return link_; }
  const std::string& slave() const { return slave_; }
  bool pluggedIn() const { return master_ >= 0; }

  // A new pseudo-terminal, the link pointed at its slave.
  void PlugIn() {
    Unplug();
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    close(slave);  // Brimtal opens it
    slave_ = name;
    const std::string temporary = link_ + ".new";
    std::filesystem::remove(temporary);
    std::filesystem::create_symlink(slave_, temporary);
    std::filesystem::rename(temporary, link_);
  }

  // The master closed: the slave's path disappears, and the port's link with it, as a USB
  // adapter's device does. (A link left behind could lead to another test's pair that
  // happens to get the same number.)
  void Unplug() {
    JoinWriter();
    if (master_ < 0) return;
    std::error_code ignored;
    std::filesystem::remove(link_, ignored);
    close(master_);
    master_ = -1;
  }

  // Sends bytes as the gauge would. Large bursts go from a thread of their own, since the
  // pseudo-terminal holds only a few kilobytes until Brimtal's loop reads them.
  void Send(const std::string& bytes) {
    JoinWriter();
    writer_ = std::thread([fd = master_, bytes] {
      std::size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
      }
    });
  }
  void JoinWriter() {
    if (writer_.joinable()) writer_.join();
  }

  // What Brimtal sent to the gauge so far, without waiting.
  std::string Received() {
    std::string bytes;
    pollfd ready{master_, POLLIN, 0};
    while (master_ >= 0 && poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN)) {
      char buffer[256];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  std::string link_;
  std::string slave_;
  int master_ = -1;
  std::thread writer_;
};

}  // namespace brimtal::testing
