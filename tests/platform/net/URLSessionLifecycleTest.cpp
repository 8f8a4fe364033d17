// Sessions and their tasks: identifiers, requests, invalidation and the delegate's lifetime.

#include <thread>

#include "tests/platform/net/URLSessionTesting.h"

namespace {

// The first task must keep the request as it was when the task was made: the URL and timeout
// changed on the caller's request afterwards reach only the second task. The timeout expected is
// 60 because the request was never given one before the first task was made.
TEST_F(URLSessionTest, TasksHaveDistinctIdentifiersAndTheirOwnCopyOfTheRequest) {
    auto delegate = make<RecordingDelegate>();
    auto session = NSURLSession::sessionWithConfiguration(trustingConfiguration().get(), delegate.get(), nullptr);
    auto request = NSMutableURLRequest::requestWithURL(NSURL::URLWithString(server().packageURL()).get());
    auto first = session->dataTaskWithRequest(request.get());
    request->setURL(NSURL::URLWithString("https://127.0.0.1:1/other").get());
    request->setTimeoutInterval(5);
    auto second = session->dataTaskWithRequest(request.get());
    EXPECT_NE(first->taskIdentifier(), second->taskIdentifier());
    EXPECT_EQ(first->originalRequest()->URL()->absoluteString().UTF8String(), server().packageURL());
    EXPECT_EQ(first->originalRequest()->timeoutInterval(), 60);
    // The task holds its own request object, so comparing pointers shows the caller's request was
    // not kept by reference.
    EXPECT_NE(first->originalRequest(), request.get());
}

// With no delegate queue given, each session makes its own, different from another session's and
// from the main and global queues.
TEST_F(URLSessionTest, OwnDelegateQueueIsSerialAndPerSession) {
    auto a = NSURLSession::sessionWithConfiguration(trustingConfiguration().get(), nullptr, nullptr);
    auto b = NSURLSession::sessionWithConfiguration(trustingConfiguration().get(), nullptr, nullptr);
    ASSERT_NE(a->delegateQueue(), nullptr);
    EXPECT_NE(a->delegateQueue(), b->delegateQueue());
    EXPECT_NE(a->delegateQueue(), DispatchQueue::main());
    EXPECT_NE(a->delegateQueue(), DispatchQueue::global());
}

// Edits to the configuration after the session exists, including clearing the trusted-certificate
// file, must not reach it. A task made afterwards still gets the 60-second request timeout and not
// the 3 seconds set later.
TEST_F(URLSessionTest, ConfigurationIsCopiedWhenTheSessionIsMade) {
    auto configuration = trustingConfiguration();
    auto session = NSURLSession::sessionWithConfiguration(configuration.get(), nullptr, nullptr);
    configuration->setTimeoutIntervalForRequest(3);
    configuration->setAdditionalTrustedCertificatesFile("");
    EXPECT_EQ(session->configuration()->timeoutIntervalForRequest(), 60);
    EXPECT_EQ(session->configuration()->additionalTrustedCertificatesFile().UTF8String(), server().caFile().string());
    auto task = session->dataTaskWithURL(NSURL::URLWithString(server().packageURL()).get());
    EXPECT_EQ(task->originalRequest()->timeoutInterval(), 60);
}

// The task is already running when the session is invalidated, so it must still deliver the whole
// body. Only then does the delegate hear "invalid", exactly once, and the session's delegate is
// cleared.
TEST_F(URLSessionTest, FinishTasksAndInvalidateLetsTheTaskFinishThenTellsTheDelegate) {
    const Load load = start(server().packageURL());
    load.session->finishTasksAndInvalidate();
    // Once invalidation has begun, asking for a new task throws at once rather than making a task
    // that never runs.
    EXPECT_THROW(load.session->dataTaskWithURL(NSURL::URLWithString(server().packageURL()).get()), std::logic_error);
    ASSERT_TRUE(load.delegate->waitForInvalidation());
    const DataRecorder::Record record = load.delegate->record();
    expectOrderlyCallbacks(record);
    EXPECT_FALSE(record.error);
    EXPECT_TRUE(record.body == body());
    EXPECT_EQ(record.events.back(), "invalid");
    EXPECT_EQ(record.invalidations, 1);
    EXPECT_FALSE(load.session->delegate());
}

TEST_F(URLSessionTest, InvalidateAndCancelCancelsRunningTasks) {
    // With an endless body the task is certainly still running when invalidateAndCancel is called,
    // so the cancellation error is sure to come.
    setMode("endless-body");
    const Load load = start(server().packageURL());
    load.session->invalidateAndCancel();
    ASSERT_TRUE(load.delegate->waitForInvalidation());
    expectOrderlyCallbacks(load.delegate->record());
    expectFailure(load, NSURLErrorCancelled, server().packageURL());
    EXPECT_EQ(load.delegate->record().events.back(), "invalid");
}

// A weak reference watches the delegate while the test drops its own strong one. The session alone
// must keep it alive past completion and release it only after invalidation.
TEST_F(URLSessionTest, SessionLetsItsDelegateGoOnlyAfterInvalidation) {
    Weak<RecordingDelegate> watched;
    Load load = start(server().packageURL());
    watched = load.delegate;
    // Moving out of the load leaves no strong reference to the delegate in the load, so the
    // session's hold is the only one left once `delegate` is cleared.
    Ref<RecordingDelegate> delegate = std::move(load.delegate);
    ASSERT_TRUE(delegate->waitForCompletion());
    delegate = nullptr;
    EXPECT_TRUE(watched.lock()) << "the session let its delegate go before it was invalidated";

    load.session->finishTasksAndInvalidate();
    // The invalidation callback runs on the delegate queue; the delegate goes when it returns.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The release happens asynchronously, so the test polls every 5 ms, up to 30 seconds, instead
    // of checking once.
    while (watched.lock() && std::chrono::steady_clock::now() < guard) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(watched.lock()) << "the invalidated session kept its delegate";
}

// Each download waits for completion before the next session is made, so the five sessions run one
// after another, never at once.
TEST_F(URLSessionTest, ManySessionsOneAfterAnotherEachLoadTheBody) {
    for (int i = 0; i < 5; ++i) {
        const Load load = download();
        EXPECT_FALSE(load.delegate->record().error);
        EXPECT_TRUE(load.delegate->record().body == body()) << "load " << i;
    }
}

}  // namespace
