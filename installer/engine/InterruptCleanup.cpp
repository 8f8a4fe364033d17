#include "installer/engine/InterruptCleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <thread>
#include <utility>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::mutex& commitLock() {
    static std::mutex lock;
    return lock;
}

std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

std::map<unsigned long, InterruptCleanup::Action>& actions() {
    static std::map<unsigned long, InterruptCleanup::Action> registered;
    return registered;
}

unsigned long nextId = 1;

// The write end of the pipe that wakes the cleanup thread; the handler's only business.
int wakeFd = -1;

void onSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] ssize_t ignored = ::write(wakeFd, &number, 1);
    errno = saved;
}

[[noreturn]] void cleanUpAndEnd(int signalNumber) {
    commitLock().lock();  // never unlocked: nothing may be moved into place after this
    {
        std::lock_guard guard(registryLock());
        // Newest first: what began last is undone first.
        for (auto it = actions().rbegin(); it != actions().rend(); ++it) it->second();
    }
    ::signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

}  // namespace

void InterruptCleanup::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        wakeFd = fds[1];
        std::thread([readFd = fds[0]] {
            unsigned char number = 0;
            for (;;) {
                const ssize_t n = ::read(readFd, &number, 1);
                if (n == 1) cleanUpAndEnd(number);
                if (n == 0 || errno != EINTR) return;
            }
        }).detach();
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signalNumber : kSignals) ::sigaction(signalNumber, &action, nullptr);
    });
}

InterruptCleanup::Registration::Registration(Action action) {
    std::lock_guard guard(registryLock());
    id_ = nextId++;
    actions().emplace(id_, std::move(action));
}

InterruptCleanup::Registration::~Registration() { release(); }

InterruptCleanup::Registration::Registration(Registration&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

InterruptCleanup::Registration& InterruptCleanup::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        release();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void InterruptCleanup::Registration::release() {
    if (id_ == 0) return;
    std::lock_guard guard(registryLock());
    actions().erase(id_);
    id_ = 0;
}

std::unique_lock<std::mutex> InterruptCleanup::holdCommit() { return std::unique_lock(commitLock()); }
