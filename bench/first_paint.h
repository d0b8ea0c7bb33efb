#pragma once
// Start-up probes print the monotonic clock at the moment their window's first frame has
// been painted and flushed, then end at once.

#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace brimtal::bench {

// With BRIMTAL_PROBE_SMAPS set, the probe copies its /proc/self/smaps there before it ends,
// to show which mappings its memory is in.
inline void DumpMappingsIfAsked() {
  const char* path = std::getenv("BRIMTAL_PROBE_SMAPS");
  if (path == nullptr) return;
  std::FILE* in = std::fopen("/proc/self/smaps", "r");
  std::FILE* out = std::fopen(path, "w");
  if (in != nullptr && out != nullptr) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
      std::fwrite(buffer, 1, n, out);
  }
  if (in != nullptr) std::fclose(in);
  if (out != nullptr) std::fclose(out);
}

class ExitAfterFirstPaint : public QObject {
 public:
  explicit ExitAfterFirstPaint(QWidget* window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued, so that it runs once the paint is done and the frame is flushed.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            DumpMappingsIfAsked();
            _exit(0);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool seen_ = false;
};

// A probe program: the window that makeWindow builds once the application exists, shown
// and ended after its first paint. Qt sees no arguments, as in Brimtal itself.
template <typename MakeWindow>
int RunStartupProbe(char* program, MakeWindow&& makeWindow) {
  int argc = 1;
  char* args[] = {program, nullptr};
  QApplication application(argc, args);
  auto window = makeWindow();
  ExitAfterFirstPaint probe(window.get());
  window->show();
  return QApplication::exec();
}

// An empty window where Brimtal's stands, of its size.
inline std::unique_ptr<QWidget> BareWindow() {
  auto window = std::make_unique<QWidget>();
  window->move(192, 117);
  window->resize(1036, 675);
  return window;
}

}  // namespace brimtal::bench
