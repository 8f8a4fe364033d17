/*
 * Helpers for the URL session tests: building sessions that trust the package server, making and
 * starting tasks, and checking what a RecordingDelegate recorded. prepare builds the delegate,
 * session, request and task; start adds resume; download adds waiting for completion. The check
 * helpers read a snapshot of the delegate's record and compare it with the task's own state.
 */
#include "tests/platform/net/URLSessionTesting.h"

#include <algorithm>

Ref<NSURLSessionConfiguration> URLSessionTest::trustingConfiguration() const {
    auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
    // The server's authority is added on top of the default configuration so its certificate chain
    // validates.
    configuration->setAdditionalTrustedCertificatesFile(server().caFile().string());
    return configuration;
}

URLSessionTest::Load URLSessionTest::prepare(const std::string& url, double timeoutSeconds,
                                             Ref<NSURLSessionConfiguration> configuration) const {
    Load load;
    load.delegate = make<RecordingDelegate>();
    // A null configuration falls back to a trusting one. The null queue passed next makes the
    // session create its own delegate queue.
    if (!configuration) configuration = trustingConfiguration();
    load.session = NSURLSession::sessionWithConfiguration(configuration.get(), load.delegate.get(), nullptr);
    Ref<NSURL> address = NSURL::URLWithString(url);
    auto request = NSMutableURLRequest::requestWithURL(address.get());
    // The timeout goes on the request, not the configuration, so a configuration passed in keeps
    // its own settings.
    request->setTimeoutInterval(timeoutSeconds);
    load.task = load.session->dataTaskWithRequest(request.get());
    return load;
}

URLSessionTest::Load URLSessionTest::start(const std::string& url, double timeoutSeconds,
                                           Ref<NSURLSessionConfiguration> configuration) const {
    Load load = prepare(url, timeoutSeconds, std::move(configuration));
    load.task->resume();
    return load;
}

// The wait is a non-fatal expectation, so the load is returned even after a timeout and the
// caller's own checks report what went wrong.
URLSessionTest::Load URLSessionTest::download(double timeoutSeconds) const {
    Load load = start(server().packageURL(), timeoutSeconds);
    EXPECT_TRUE(load.delegate->waitForCompletion()) << "the download did not complete";
    return load;
}

// Example: events {response, data, data, complete, invalid} pass. {data, response, complete} fails
// the ordering check, and {complete, data} fails the after-completion check. When no data came,
// firstData is end(), so any found response is before it and passes. An ASSERT here returns only
// from this helper, not from the test.
void URLSessionTest::expectOrderlyCallbacks(const DataRecorder::Record& record) {
    EXPECT_EQ(record.overlappingCalls, 0);
    EXPECT_EQ(record.callsOffTheDelegateQueue, 0);
    EXPECT_EQ(record.completions, 1);
    ASSERT_FALSE(record.events.empty());
    EXPECT_EQ(std::count(record.events.begin(), record.events.end(), "complete"), 1);
    const auto complete = std::find(record.events.begin(), record.events.end(), "complete");
    EXPECT_TRUE(std::all_of(complete + 1, record.events.end(), [](const std::string& e) { return e == "invalid"; }))
        << "callbacks after the completion";
    const auto response = std::find(record.events.begin(), record.events.end(), "response");
    const auto firstData = std::find(record.events.begin(), record.events.end(), "data");
    if (response != record.events.end()) {
        EXPECT_LT(response, firstData) << "data before the response";
    }
}

// The task's error must be the very object the delegate received, compared by pointer, and the
// task must have reached Completed by the time this runs.
void URLSessionTest::expectFailure(const Load& load, NSInteger code, const std::string& url) {
    const DataRecorder::Record record = load.delegate->record();
    ASSERT_TRUE(record.error) << "the load succeeded";
    EXPECT_EQ(record.error->domain().UTF8String(), NSURLErrorDomain);
    EXPECT_EQ(record.error->code(), code) << record.error->localizedDescription().UTF8String();
    EXPECT_NE(record.error->localizedDescription().UTF8String().find(url), std::string::npos)
        << record.error->localizedDescription().UTF8String();
    EXPECT_EQ(load.task->error().get(), record.error.get());
    EXPECT_EQ(load.task->state(), NSURLSessionTaskState::Completed);
}

void URLSessionTest::loadBystander(const Load& load) const {
    Ref<NSURLSessionDataTask> bystander = load.session->dataTaskWithURL(NSURL::URLWithString(server().packageURL()).get());
    // The bystander is registered with the delegate before it is resumed, so its first callbacks
    // are already told apart from the watched task's.
    load.delegate->setBystander(bystander.get());
    bystander->resume();
    EXPECT_TRUE(load.delegate->waitForBystander()) << "the other task of the session did not complete";
}
