// Widget tests run on Qt's offscreen platform unless another is asked for, and a watchdog
// ends a run that hangs, for instance in a modal loop nobody closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#ifndef _WIN32
#include <unistd.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The offscreen platform's own screen is 800 x 600, smaller than any shop's. The tests get
// a desktop screen, 1920 x 1080 unless the test program is built for another, e.g.
// "1280x720", or BRIMTAL_TEST_SCREEN asks for one.
std::string screenFile;

void UseOffscreenDesktop() {
  int width = 1920, height = 1080;
#ifdef BRIMTAL_TEST_SCREEN
  QByteArray asked = BRIMTAL_TEST_SCREEN;
#else
  QByteArray asked;
#endif
  if (qEnvironmentVariableIsSet("BRIMTAL_TEST_SCREEN")) asked = qgetenv("BRIMTAL_TEST_SCREEN");
  if (std::sscanf(asked.constData(), "%dx%d", &width, &height) != 2) width = 1920, height = 1080;
    // Qt splits the platform's arguments at ':', so a Windows path with its drive letter
    // is named relative to the current folder.
#ifdef _WIN32
  const std::string path = "brimtal-test-screen.json";
#else
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("brimtal-test-screen-" + std::to_string(getpid()) + ".json"))
                               .string();
#endif
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return;
  std::fprintf(file,
               "{\"screens\": [{\"name\": \"desktop\", \"x\": 0, \"y\": 0, \"width\": %d, "
               "\"height\": %d, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
               width, height);
  std::fclose(file);
  screenFile = path;
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
      qgetenv("QT_QPA_PLATFORM") == QByteArrayLiteral("offscreen")) {
    UseOffscreenDesktop();
  }
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);

  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, std::chrono::seconds(120), [&] { return done; })) {
      std::fputs("watchdog: the widget tests hang\n", stderr);
      std::abort();
    }
  });
  const int result = RUN_ALL_TESTS();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_one();
  watchdog.join();
  if (!screenFile.empty()) std::remove(screenFile.c_str());
#if defined(__SANITIZE_ADDRESS__)
  // Leaks are looked for while the application still lives. Qt's painting threads end only
  // as it is torn down, and a thread still ending then looks to the exit check like a leak
  // of its own data, now and then, under load.
  __lsan_do_leak_check();
#endif
  return result;
}
