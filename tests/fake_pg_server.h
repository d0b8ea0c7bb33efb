#pragma once
// Someone answering on 127.0.0.1 in the shop server's place: a listener that declines TLS
// ('N' to the SSLRequest) and asks for the password in clear text
// (AuthenticationCleartextPassword), as a fake server of forty lines does. It notes what
// each client sent, above all a PasswordMessage ('p') and the password in it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace brimtal::testing {

class FakeCleartextServer {
 public:
  FakeCleartextServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(listener_);
      listener_ = -1;
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeCleartextServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  FakeCleartextServer(const FakeCleartextServer&) = delete;
  FakeCleartextServer& operator=(const FakeCleartextServer&) = delete;

  int port() const { return port_; }
  int connections() const { return connections_; }
  // A StartupMessage came (the client went on without TLS).
  bool startupSeen() const { return startups_ > 0; }
  // A PasswordMessage came: the password, as it crossed the line.
  bool passwordSeen() const { return passwords_ > 0; }
  std::string password() const {
    std::lock_guard lock(mutex_);
    return password_;
  }

 private:
  // Reads exactly n bytes, waiting at most two seconds for each piece.
  bool Read(int socket, void* to, std::size_t n) {
    auto* bytes = static_cast<char*>(to);
    while (n > 0) {
      pollfd wait{socket, POLLIN, 0};
      if (::poll(&wait, 1, 2000) <= 0) return false;
      const ssize_t got = ::recv(socket, bytes, n, 0);
      if (got <= 0) return false;
      bytes += got;
      n -= static_cast<std::size_t>(got);
    }
    return true;
  }
  static std::uint32_t Int32(const unsigned char* b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
  }

  void Talk(int socket) {
    for (;;) {
      // The first packets have no type byte: a length and a code.
      unsigned char head[8];
      if (!Read(socket, head, sizeof head)) return;
      const std::uint32_t length = Int32(head), code = Int32(head + 4);
      if (length < 8 || length > 10000) return;
      std::string rest(length - 8, '\0');
      if (!Read(socket, rest.data(), rest.size())) return;
      if (code == 80877103 || code == 80877104) {  // SSLRequest, GSSENCRequest: declined
        if (::send(socket, "N", 1, MSG_NOSIGNAL) != 1) return;
        continue;
      }
      ++startups_;
      break;
    }
    // AuthenticationCleartextPassword.
    const unsigned char ask[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
    if (::send(socket, ask, sizeof ask, MSG_NOSIGNAL) != sizeof ask) return;
    unsigned char type = 0, size[4];
    if (!Read(socket, &type, 1) || !Read(socket, size, 4) || type != 'p') return;
    const std::uint32_t length = Int32(size);
    if (length < 4 || length > 10000) return;
    std::string password(length - 4, '\0');
    if (!Read(socket, password.data(), password.size())) return;
    ++passwords_;
    std::lock_guard lock(mutex_);
    password_ = password.c_str();  // up to its NUL
  }

  void Serve() {
    while (!stop_) {
      pollfd wait{listener_, POLLIN, 0};
      if (::poll(&wait, 1, 100) <= 0) continue;
      const int socket = ::accept(listener_, nullptr, nullptr);
      if (socket < 0) continue;
      ++connections_;
      Talk(socket);
      ::close(socket);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0}, startups_{0}, passwords_{0};
  mutable std::mutex mutex_;
  std::string password_;
};

}  // namespace brimtal::testing
