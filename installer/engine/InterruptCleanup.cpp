#include "installer/engine/InterruptCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <map>
#include <utility>

#include "installer/engine/SignalThread.h"

namespace {

// Never destroyed: work on a dispatch thread may still end (and release its registration) while
// the process exits and destroys its statics.
std::mutex& commitLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::mutex& registryLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::map<unsigned long, InterruptCleanup::Action>& actions() {
    static auto* registered = new std::map<unsigned long, InterruptCleanup::Action>;
    return *registered;
}

unsigned long nextId = 1;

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
    std::call_once(once, [] { SignalThread::start({SIGINT, SIGTERM, SIGHUP}, cleanUpAndEnd); });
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
