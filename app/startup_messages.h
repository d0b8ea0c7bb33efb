#pragma once
// Qt ends a program that cannot reach any display with an abort and a screenful of advice.
// While the application object is being made, this turns that into one clear line on
// stderr and exit code 1: a program that could not show its window has not run. Other
// messages of that moment are passed on once the application stands.

#include <QtGlobal>

namespace brimtal {

class StartupMessages {
 public:
  StartupMessages();
  ~StartupMessages();
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace brimtal
