// Suspending, resuming and cancelling tasks, the delegate's answer to the response, and the
// backpressure of a slow delegate.

#include <future>
#include <thread>

#include "platform/net/URLTransfer.h"
#include "tests/platform/net/URLSessionTesting.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace {

// Starts a load and holds the delegate queue inside its first data call until release().
class FirstBlockGate {
public:
    explicit FirstBlockGate(const URLSessionTest::Load& load) {
        load.delegate->onData = [this](NSURLSessionDataTask*, std::size_t) {
            if (passed_.exchange(true)) return;
            arrived_.set_value();
            released_.get_future().wait();
        };
        load.task->resume();
    }
    // Waits for the first block; false when it did not come within the guard.
    bool waitForFirstBlock() {
        return arrived_.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }
    void release() { released_.set_value(); }

private:
    std::atomic<bool> passed_{false};
    std::promise<void> arrived_;
    std::promise<void> released_;
};

// Waits for the response, or for `bytes` of the body; false when they did not come within the guard.
bool waitUntilResponse(const URLSessionTest::Load& load) {
    return system_testing::waitUntil([&] { return load.delegate->record().response != nullptr; });
}
bool waitUntilDelivered(const URLSessionTest::Load& load, std::size_t bytes) {
    return system_testing::waitUntil([&] { return load.delegate->record().body.size() >= bytes; });
}

TEST_F(URLSessionTest, NewTaskIsSuspendedUntilResumed) {
    const Load load = prepare(server().packageURL());
    EXPECT_EQ(load.task->state(), NSURLSessionTaskState::Suspended);
    EXPECT_EQ(load.task->countOfBytesExpectedToReceive(), 0);
    EXPECT_FALSE(load.task->response());
    load.task->resume();
    EXPECT_EQ(load.task->state(), NSURLSessionTaskState::Running);
    ASSERT_TRUE(load.delegate->waitForCompletion());
    EXPECT_TRUE(load.delegate->record().body == body());
}

TEST_F(URLSessionTest, SuspendedTaskReadsNothingUntilResumed) {
    setMode("slow-drip");
    const Load load = prepare(server().packageURL());
    FirstBlockGate gate(load);
    ASSERT_TRUE(gate.waitForFirstBlock());

    load.task->suspend();
    EXPECT_EQ(load.task->state(), NSURLSessionTaskState::Suspended);
    gate.release();
    // Once the call in progress has returned, nothing more may arrive while the task is held:
    // the server goes on dripping for as long as another task of the session takes to load a
    // whole dripped body, but no byte of the held task is read or delivered.
    load.session->delegateQueue()->sync([] {});
    const std::size_t deliveredAtSuspend = load.delegate->record().body.size();
    const std::int64_t receivedAtSuspend = load.task->countOfBytesReceived();
    loadBystander(load);
    EXPECT_EQ(load.delegate->record().body.size(), deliveredAtSuspend);
    EXPECT_EQ(load.task->countOfBytesReceived(), receivedAtSuspend);
    EXPECT_EQ(load.task->state(), NSURLSessionTaskState::Suspended);

    load.task->resume();
    ASSERT_TRUE(load.delegate->waitForCompletion());
    const DataRecorder::Record record = load.delegate->record();
    expectOrderlyCallbacks(record);
    EXPECT_FALSE(record.error);
    EXPECT_EQ(record.dataCallsWhileSuspended, 0);
    EXPECT_TRUE(record.body == body());
}

TEST_F(URLSessionTest, IdleTimeoutDoesNotRunWhileSuspended) {
    ScopedManualClock time;
    setMode("slow-drip");
    const Load load = prepare(server().packageURL(), 2);
    FirstBlockGate gate(load);
    ASSERT_TRUE(gate.waitForFirstBlock());
    load.task->suspend();
    gate.release();
    // Held for longer than its two-second timeout, and the transfer thread has looked at it since.
    time.clock->advance(3.0);
    loadBystander(load);
    EXPECT_FALSE(load.task->error());
    load.task->resume();
    ASSERT_TRUE(load.delegate->waitForCompletion());
    EXPECT_FALSE(load.delegate->record().error);
    EXPECT_TRUE(load.delegate->record().body == body());
}

TEST_F(URLSessionTest, IdleTimeoutIsDueOnTheDispatchClock) {
    ScopedManualClock time;
    setMode("stall-after-headers");
    const Load load = start(server().packageURL(), 60);
    ASSERT_TRUE(waitUntilResponse(load));
    // The idle interval starts when the transfer thread takes the delegate's answer to the
    // response, which may come just after the clock moved: then only the next move is past it.
    bool completed = false;
    for (int moves = 0; moves < 3 && !completed; ++moves) {
        time.clock->advance(61.0);
        completed = load.delegate->waitForCompletion(std::chrono::seconds(2));
    }
    ASSERT_TRUE(completed);
    expectFailure(load, NSURLErrorTimedOut, server().packageURL());
    EXPECT_NE(load.delegate->record().error->localizedDescription().UTF8String().find("no data arrived for 60 seconds"),
              std::string::npos);
}

TEST_F(URLSessionTest, ReadingBelowTheLowSpeedLimitForTheWholeTimeoutTimesOut) {
    ScopedManualClock time;
    setMode("trickle");
    auto configuration = trustingConfiguration();
    configuration->setLowSpeedLimit(1024);
    const Load load = start(server().packageURL(), 60, configuration);
    // A few bytes of the trickle have come: the transfer is not idle, only far too slow.
    ASSERT_TRUE(waitUntilDelivered(load, 3));
    time.clock->advance(61.0);
    ASSERT_TRUE(load.delegate->waitForCompletion());
    expectFailure(load, NSURLErrorTimedOut, server().packageURL());
    EXPECT_NE(load.delegate->record().error->localizedDescription().UTF8String().find(
                  "arrived in 60 seconds (below 1024 bytes per second)"),
              std::string::npos)
        << load.delegate->record().error->localizedDescription().UTF8String();
}

TEST_F(URLSessionTest, CancelFromTheDelegateEndsAnEndlessBody) {
    setMode("endless-body");
    const Load load = prepare(server().packageURL());
    load.delegate->onData = [](NSURLSessionDataTask* task, std::size_t bodySize) {
        if (bodySize >= 1024 * 1024) task->cancel();
    };
    load.task->resume();
    ASSERT_TRUE(load.delegate->waitForCompletion());
    const DataRecorder::Record record = load.delegate->record();
    expectOrderlyCallbacks(record);
    expectFailure(load, NSURLErrorCancelled, server().packageURL());
    EXPECT_EQ(record.dataCallsWhileCanceling, 0);
    EXPECT_GE(record.body.size(), 1024u * 1024u);
}

TEST_F(URLSessionTest, CancelFromTheMainThreadWhileTheDelegateQueueIsBusy) {
    setMode("endless-body");
    const Load load = prepare(server().packageURL());
    FirstBlockGate gate(load);
    ASSERT_TRUE(gate.waitForFirstBlock());
    load.task->cancel();
    EXPECT_EQ(load.task->state(), NSURLSessionTaskState::Canceling);
    gate.release();
    ASSERT_TRUE(load.delegate->waitForCompletion());
    const DataRecorder::Record record = load.delegate->record();
    expectOrderlyCallbacks(record);
    expectFailure(load, NSURLErrorCancelled, server().packageURL());
    // Only the call that was running when the task was cancelled.
    EXPECT_EQ(record.blockSizes.size(), 1u);
}

TEST_F(URLSessionTest, CancelBeforeResumeCompletesWithoutLoading) {
    const Load load = prepare(server().packageURL());
    load.task->cancel();
    ASSERT_TRUE(load.delegate->waitForCompletion());
    const DataRecorder::Record record = load.delegate->record();
    expectOrderlyCallbacks(record);
    expectFailure(load, NSURLErrorCancelled, server().packageURL());
    EXPECT_EQ(record.events, std::vector<std::string>{"complete"});
    load.task->resume();
    EXPECT_EQ(load.task->state(), NSURLSessionTaskState::Completed);
}

TEST_F(URLSessionTest, CancelledResponseEndsTheTaskWithoutData) {
    const Load load = prepare(server().packageURL());
    load.delegate->disposition = NSURLSessionResponseDisposition::Cancel;
    load.task->resume();
    ASSERT_TRUE(load.delegate->waitForCompletion());
    const DataRecorder::Record record = load.delegate->record();
    expectOrderlyCallbacks(record);
    expectFailure(load, NSURLErrorCancelled, server().packageURL());
    EXPECT_EQ(record.events, (std::vector<std::string>{"response", "complete"}));
}

TEST_F(URLSessionTest, DelegateWithoutTheResponseCallbackGetsTheBody) {
    auto recorder = make<DataRecorder>();
    auto session = NSURLSession::sessionWithConfiguration(trustingConfiguration().get(), recorder.get(), nullptr);
    auto task = session->dataTaskWithURL(NSURL::URLWithString(server().packageURL()).get());
    task->resume();
    ASSERT_TRUE(recorder->waitForCompletion());
    const DataRecorder::Record record = recorder->record();
    expectOrderlyCallbacks(record);
    EXPECT_FALSE(record.error);
    EXPECT_TRUE(record.body == body());
}

TEST_F(URLSessionTest, SlowDelegateHoldsTheTransferBackInsteadOfBufferingTheBody) {
    const Load load = prepare(server().packageURL());
    load.delegate->onData = [](NSURLSessionDataTask*, std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    load.task->resume();
    ASSERT_TRUE(load.delegate->waitForCompletion());
    const DataRecorder::Record record = load.delegate->record();
    EXPECT_TRUE(record.body == body());
    // At most the waiting blocks and the one being delivered are ever ahead of the delegate.
    EXPECT_LE(record.largestBacklog,
              static_cast<std::int64_t>((URLTransfer::kMaxUndeliveredBlocks + 1) * URLTransfer::kBlockSize));
    EXPECT_GT(record.blockSizes.size(), 5u);
}

TEST_F(URLSessionTest, CallbacksRunOnTheGivenDelegateQueue) {
    auto delegate = make<RecordingDelegate>();
    auto queue = make<DispatchQueue>("test delegate queue");
    auto session = NSURLSession::sessionWithConfiguration(trustingConfiguration().get(), delegate.get(), queue.get());
    EXPECT_EQ(session->delegateQueue(), queue.get());
    auto task = session->dataTaskWithURL(NSURL::URLWithString(server().packageURL()).get());
    task->resume();
    ASSERT_TRUE(delegate->waitForCompletion());
    expectOrderlyCallbacks(delegate->record());
    EXPECT_TRUE(delegate->record().body == body());
}

}  // namespace
