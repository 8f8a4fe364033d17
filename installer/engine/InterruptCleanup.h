#pragma once

// What the installer undoes when it is told to stop (SIGINT, SIGTERM, SIGHUP) in the middle of an
// install: an installed copy set aside goes back where it was, and its staging folders go. Each
// piece of work registers what undoes it while it runs.
//
// The signal handler only wakes a thread of its own, which takes the commit lock (so that nothing
// is half moved into place), runs the registered actions, and ends the process by the signal's
// default action, so that its parent sees how it ended. Moving into place, putting back and
// removing a set-aside copy hold the commit lock, so an interrupt comes either wholly before or
// wholly after each of them.
//
// kill -9 cannot be caught: what it leaves is put right by the next start (ReplacedCopy and
// PackageStaging clean the applications folder first).

#include <functional>
#include <mutex>

class InterruptCleanup {
public:
    using Action = std::function<void()>;

    // Installs the handlers of SIGINT, SIGTERM and SIGHUP and starts the thread that acts on them;
    // once per process, later calls do nothing.
    static void install();

    // An action that runs on an interrupt for as long as its registration lives.
    class Registration {
    public:
        Registration() = default;
        explicit Registration(Action action);
        ~Registration();
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        void release();
        unsigned long id_ = 0;
    };

    // Held while something is moved into place or a set-aside copy is settled; an interrupt waits
    // for it and then never gives it back.
    static std::unique_lock<std::mutex> holdCommit();
};
