#pragma once
// Inside the platform library: this thread reads and writes numbers in the classic "C"
// locale while a scope lives; other threads and the process's locale stay as they are.

#include <string>

namespace brimtal {

class ClassicLocaleScope {
 public:
  ClassicLocaleScope();
  ~ClassicLocaleScope();
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
  // What to put back: Windows keeps its per-thread mode and the numeric locale's name,
  // POSIX the thread's locale object.
#ifdef _WIN32
  int previousMode_ = 0;
  std::string previousName_;
#else
  void* previousLocale_ = nullptr;
#endif
};

}  // namespace brimtal
