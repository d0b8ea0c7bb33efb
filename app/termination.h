#pragma once

class QObject;

namespace brimtal {

// Ends the event loop when the system asks the program to end (kill, Ctrl+C, logout), as
// closing the window does: nothing is written, and the exit code is 0.
void QuitOnTerminationRequests(QObject* parent);

}  // namespace brimtal
