#pragma once

// The fixture of the URL session tests: the suite's package server (slow-drip at 64 KiB every
// 20 ms, so a dripped body takes about a second), sessions that trust the server's authority and
// record their callbacks, and the checks every load must pass.

#include <memory>
#include <string>

#include "platform/dispatch/ManualClock.h"
#include "platform/net/NSMutableURLRequest.h"
#include "platform/net/NSURLError.h"
#include "platform/net/NSURLSession.h"
#include "tests/platform/net/RecordingDelegate.h"
#include "tests/support/PackageServerFixture.h"

class URLSessionTest : public PackageServerFixture {
public:
    struct Load {
        Ref<RecordingDelegate> delegate;
        Ref<NSURLSession> session;
        Ref<NSURLSessionDataTask> task;
    };

protected:
    static void SetUpTestSuite() { startServer({.dripBytes = 64 * 1024, .dripIntervalSeconds = 0.02}); }

    // A configuration that trusts the package server's authority besides the system's.
    Ref<NSURLSessionConfiguration> trustingConfiguration() const;
    // A new session with a recording delegate and a task for `url`, not resumed yet.
    Load prepare(const std::string& url, double timeoutSeconds = 10,
                 Ref<NSURLSessionConfiguration> configuration = nullptr) const;
    // As prepare, resumed.
    Load start(const std::string& url, double timeoutSeconds = 10,
               Ref<NSURLSessionConfiguration> configuration = nullptr) const;
    // Starts the package download and waits for its completion.
    Load download(double timeoutSeconds = 10) const;

    // Every callback on the session's queue, none overlapping another, exactly one completion and
    // it the last, a response (if any) before all data.
    static void expectOrderlyCallbacks(const DataRecorder::Record& record);
    // The load failed with `code` of NSURLErrorDomain, and the description names the URL.
    static void expectFailure(const Load& load, NSInteger code, const std::string& url);
    // Loads the package once more through another task of the load's session, unrecorded, and
    // waits until it is done: by then the session's transfer thread has gone round many times,
    // in real time, after everything the test did before (a suspension, a clock change).
    void loadBystander(const Load& load) const;
};

// The dispatch clock replaced by a manual one for the scope, so that timeouts pass only when the
// test moves the clock.
class ScopedManualClock {
public:
    ScopedManualClock() : previous_(DispatchClock::install(clock)) {}
    ~ScopedManualClock() { DispatchClock::install(previous_); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;

    const std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

private:
    std::shared_ptr<DispatchClock> previous_;
};
