/*
 * Moves signal handling out of the handler. Each start makes a pipe and a detached thread that
 * reads it, and installs for each given signal a handler that writes the signal number into the
 * pipe as one byte. The thread then calls the callback with that number.
 */
#include "installer/engine/SignalThread.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

namespace SignalThread {

namespace {

// The write end of each signal's pipe; written only before its handler is installed.
int wakeFds[NSIG] = {};

void onSignalHandler(int signalNumber) {
    // write may change errno, and the interrupted code may be relying on errno, so it is restored.
    const int saved = errno;
    // One byte carries the number, which holds signal numbers up to 255.
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] ssize_t ignored = ::write(wakeFds[signalNumber], &number, 1);
    errno = saved;
}

}  // namespace

bool start(std::initializer_list<int> signals, std::function<void(int)> onSignal) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    std::thread([readFd = fds[0], onSignal = std::move(onSignal)] {
        for (unsigned char number = 0;;) {
            const ssize_t n = ::read(readFd, &number, 1);
            if (n == 1) onSignal(number);
            // The thread ends on end of file, or on a read error other than EINTR.
            if (n == 0 || (n < 0 && errno != EINTR)) return;
        }
    }).detach();
    struct sigaction action {};
    action.sa_handler = onSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : signals) {
        // The write end is stored before sigaction installs the handler, so the handler never
        // reads an unset slot for this signal.
        wakeFds[signalNumber] = fds[1];
        ::sigaction(signalNumber, &action, nullptr);
    }
    return true;
}

}  // namespace SignalThread
