/*
 * Serves the main thread's work: blocks posted from any thread run in the order they came, delayed
 * blocks run once due, and the event source dispatches its own events and does the waiting. run,
 * runUntil and runOnce may nest; each pushes a Run onto runs_, and stop() ends only the innermost.
 * One counter numbers both posted and delayed blocks.
 */
#include "platform/dispatch/NSRunLoop.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/dispatch/IdleEventSource.h"
#include "platform/runtime/MainThread.h"

// Registers a run for stop() for as long as it lasts, also when a block throws out of it.
class NSRunLoop::RunScope {
public:
    RunScope(NSRunLoop& loop, Run& run) : loop_(loop) {
        std::lock_guard lock(loop_.mutex_);
        loop_.runs_.push_back(&run);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    ~RunScope() {
        std::lock_guard lock(loop_.mutex_);
        // Popping the back relies on runs ending in the reverse order they started, which nesting
        // on one thread gives.
        loop_.runs_.pop_back();
    }

private:
    NSRunLoop& loop_;
};

namespace {

// The real instant `timeout` from now; none when it lies beyond any clock (a caller's "no limit").
std::optional<DispatchClock::RealTime> limitAfter(std::chrono::nanoseconds timeout) {
    const auto now = std::chrono::steady_clock::now();
    // Checked before adding, so a huge timeout such as nanoseconds::max() yields no limit instead
    // of overflowing the time point.
    if (timeout > DispatchClock::RealTime::max() - now) return std::nullopt;
    return now + timeout;
}

bool reached(const std::optional<DispatchClock::RealTime>& limit) {
    return limit && std::chrono::steady_clock::now() >= *limit;
}

}  // namespace

NSRunLoop& NSRunLoop::mainRunLoop() {
    static NSRunLoop* loop = new NSRunLoop;
    return *loop;
}

NSRunLoop::NSRunLoop() : source_(std::make_shared<IdleEventSource>()) {
    // Clock changes wake the loop, so deadlines reached by a ManualClock advance are served.
    DispatchClock::subscribe([this] { wakeUp(); });
}

void NSRunLoop::requireMainThread(const char* caller) {
    if (!isMainThread()) {
        throw std::logic_error(std::string("NSRunLoop::") + caller + ": the main run loop runs only on the main thread");
    }
}

void NSRunLoop::run() {
    requireMainThread("run");
    Run run;
    RunScope scope(*this, run);
    while (!run.stopped) {
        if (!serveTurn(run) && !run.stopped) waitForWork(std::nullopt);
    }
}

bool NSRunLoop::runUntil(const std::function<bool()>& predicate, std::chrono::nanoseconds timeout) {
    requireMainThread("runUntil");
    const auto limit = limitAfter(timeout);
    Run run;
    RunScope scope(*this, run);
    for (;;) {
        // The predicate is tested before every turn, so one already true returns without serving
        // anything.
        if (predicate()) return true;
        if (run.stopped || reached(limit)) return false;
        if (!serveTurn(run) && !run.stopped) waitForWork(limit);
    }
}

bool NSRunLoop::runOnce(std::chrono::nanoseconds timeout) {
    requireMainThread("runOnce");
    const auto limit = limitAfter(timeout);
    Run run;
    RunScope scope(*this, run);
    if (serveTurn(run)) return true;
    if (run.stopped) return false;
    waitForWork(limit);
    // After the wait a second turn is served and its result is the answer; a wait ended by the
    // limit with nothing due gives false.
    return serveTurn(run);
}

void NSRunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        // With no run in progress stop() has no effect; it is not kept for a later run.
        if (runs_.empty()) return;
        runs_.back()->stopped = true;
    }
    wakeUp();
}

void NSRunLoop::wakeUp() { eventSource()->wakeUp(); }

void NSRunLoop::setEventSource(std::shared_ptr<RunLoopEventSource> source) {
    requireMainThread("setEventSource");
    std::shared_ptr<RunLoopEventSource> previous;
    {
        std::lock_guard lock(mutex_);
        // A null source is replaced by a fresh IdleEventSource, so source_ is never null; the old
        // one is released at the end of this call, outside the lock.
        previous = std::exchange(source_, source ? std::move(source) : std::make_shared<IdleEventSource>());
    }
    // A wake-up sent to the old source just before the swap must not be lost.
    wakeUp();
}

std::shared_ptr<RunLoopEventSource> NSRunLoop::eventSource() const {
    std::lock_guard lock(mutex_);
    return source_;
}

void NSRunLoop::post(DispatchBlock block) {
    {
        std::lock_guard lock(mutex_);
        blocks_.push_back(Posted{nextOrder_++, std::move(block)});
    }
    wakeUp();
}

void NSRunLoop::postAfter(DispatchTime deadline, DispatchBlock block) {
    {
        std::lock_guard lock(mutex_);
        timers_.push(deadline, nextOrder_++, std::move(block));
    }
    wakeUp();
}

std::optional<DispatchBlock> NSRunLoop::takeDueTimer(DispatchTime now, std::uint64_t orderLimit) {
    std::lock_guard lock(mutex_);
    return timers_.popDue(now, orderLimit);
}

std::optional<DispatchBlock> NSRunLoop::takeBlock(std::uint64_t orderLimit) {
    std::lock_guard lock(mutex_);
    if (blocks_.empty() || blocks_.front().order >= orderLimit) return std::nullopt;
    DispatchBlock block = std::move(blocks_.front().block);
    blocks_.pop_front();
    return block;
}

// Blocks are taken one at a time and run without the lock, so a nested run started by one of
// them serves the rest in order and other threads can post meanwhile.
bool NSRunLoop::serveTurn(const Run& run) {
    std::uint64_t orderLimit;
    std::shared_ptr<RunLoopEventSource> source;
    {
        std::lock_guard lock(mutex_);
        // Blocks posted while this turn runs get numbers at or above orderLimit and wait for the
        // next turn, so a block that posts itself cannot keep one turn going forever.
        orderLimit = nextOrder_;
        source = source_;
    }
    // The clock is read once, so a timer that comes due during the turn waits for the next one.
    const DispatchTime now = DispatchTime::now();
    bool served = false;
    while (auto block = takeDueTimer(now, orderLimit)) {
        (*block)();
        served = true;
        if (run.stopped) return true;
    }
    while (auto block = takeBlock(orderLimit)) {
        (*block)();
        served = true;
        if (run.stopped) return true;
    }
    // The event source is asked to dispatch even when blocks were served, since its call comes
    // first in the expression.
    return source->dispatchPendingEvents() || served;
}

void NSRunLoop::waitForWork(std::optional<DispatchClock::RealTime> until) {
    std::shared_ptr<RunLoopEventSource> source;
    {
        std::lock_guard lock(mutex_);
        if (!blocks_.empty()) return;
        if (auto next = timers_.nextDeadline()) {
            const auto clock = DispatchClock::current();
            if (*next <= clock->now()) return;
            const auto due = clock->realTimeOf(*next);
            // The wait ends at the earlier of the next timer's real instant and the caller's
            // limit; with neither it lasts until a wake-up.
            if (due && (!until || *due < *until)) until = due;
        }
        source = source_;
    }
    source->waitForEvents(until);
}
