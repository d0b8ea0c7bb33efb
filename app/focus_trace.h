#pragma once
// For the end-to-end tests, which see the window only from outside: with
// BRIMTAL_FOCUS_TRACE set to a file, every change of the keyboard focus appends a line
// that names the focused control, where it is drawn, and every control of its window
// that Tab could reach. Unset, nothing is installed.

class QApplication;

namespace brimtal {

void TraceFocusIfAsked(QApplication& application);

}  // namespace brimtal
