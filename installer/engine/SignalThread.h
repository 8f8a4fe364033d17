#pragma once

// Signals handled outside the signal handler: the handler only writes the signal's number into a
// pipe, and a thread of its own calls `onSignal` with it, where anything may be done (lock,
// allocate, post to the main queue). Each call starts one such thread for its signals; handlers
// run with SA_RESTART, and launched programs get the default actions back (exec resets them).

#include <functional>
#include <initializer_list>

namespace SignalThread {

// Answers false when the pipe could not be made (the signals keep their actions then).
bool start(std::initializer_list<int> signals, std::function<void(int signalNumber)> onSignal);

}  // namespace SignalThread
