/*
 * Collects SIGTERM synchronously. blockQuitSignal() must run first, because sigtimedwait only
 * takes a signal that is blocked and pending; takeQuitRequest() then polls for it and
 * waitForQuitRequest() waits for it.
 */
#include "QuitRequest.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>

namespace demo {
namespace {

sigset_t quitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void blockQuitSignal() {
    const sigset_t set = quitSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool takeQuitRequest() {
    const sigset_t set = quitSignals();
    const timespec noWait{};
    // A zero timeout makes this a poll: with nothing pending it returns -1 at once.
    return sigtimedwait(&set, nullptr, &noWait) == SIGTERM;
}

bool waitForQuitRequest(std::chrono::seconds limit) {
    const sigset_t set = quitSignals();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        const auto leftNs = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // The time left is split into seconds and nanoseconds: 1.5 s left gives {1, 500000000}.
        const timespec wait{static_cast<time_t>(leftNs / 1000000000), static_cast<long>(leftNs % 1000000000)};
        if (sigtimedwait(&set, nullptr, &wait) == SIGTERM) return true;
        // EINTR (another signal) waits again for the rest; EAGAIN means the time is up.
        if (errno == EAGAIN) return false;
    }
}

}  // namespace demo
