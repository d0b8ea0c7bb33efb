// A gauge for the end-to-end test: a pseudo-terminal whose slave is reached through a
// link, as Brimtal's port. On SIGUSR1 it sends a file's bytes in one burst, as fast as
// the line allows; on SIGTERM it is unplugged. POSIX only.
// Usage: fake_gauge LINK FILE

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: fake_gauge LINK FILE\n", stderr);
    return 2;
  }
  const std::string link = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigprocmask(SIG_BLOCK, &signals, nullptr);

  int master = -1, slave = -1;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    std::perror("fake_gauge: openpty");
    return 1;
  }
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  close(slave);
  std::filesystem::remove(link);
  std::filesystem::create_symlink(name, link);
  std::printf("fake_gauge: %s -> %s\n", link.c_str(), name);
  std::fflush(stdout);

  for (;;) {
    int signal = 0;
    sigwait(&signals, &signal);
    if (signal != SIGUSR1) break;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        std::perror("fake_gauge: write");
        return 1;
      }
      done += static_cast<std::size_t>(n);
    }
    std::printf("fake_gauge: sent %zu bytes\n", bytes.size());
    std::fflush(stdout);
  }
  close(master);
  std::filesystem::remove(link);
  return 0;
}
