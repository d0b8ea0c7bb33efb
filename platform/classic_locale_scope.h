#pragma once
// Inside the platform library: this thread reads and writes numbers in the classic "C"
// locale while a scope lives; other threads and the process's locale stay as they are.

#include <cstddef>

namespace brimtal {

class ClassicLocaleScope {
 public:
  ClassicLocaleScope();
  ~ClassicLocaleScope();
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
  // What to put back, as each platform keeps it (posix/ and windows/ say what): room
  // here, so that a number's formatting allocates nothing.
  alignas(std::max_align_t) unsigned char saved_[64];
};

}  // namespace brimtal
