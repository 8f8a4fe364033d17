/*
 * Checks how MeasurementClient keeps events in its queue file: their order, the bound on their
 * number, events logged before configure, a last line cut short, and logEvent not waiting on a
 * stuck delivery. queuedNames parses each queue line back into an AnalyticsEvent. Most tests
 * configure with an empty endpoint so nothing is sent and the queue stays as it was logged. The
 * StalledCollector tests hold a request open so the test decides when and how it is answered.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/analytics/AnalyticsEvent.h"
#include "tests/platform/analytics/AnalyticsTesting.h"
#include "tests/support/StalledCollector.h"

namespace {

using namespace analytics_testing;

class MeasurementClientQueueTest : public AnalyticsClientTest {
protected:
    std::vector<std::string> queuedNames() const {
        std::vector<std::string> names;
        for (const std::string& line : queueLines()) {
            auto event = AnalyticsEvent::fromQueueLine(line);
            // A line that does not parse appears as a marker holding its text instead of being
            // dropped, so the counts in the comparisons stay exact.
            names.push_back(event ? event->name : "<unreadable: " + line + ">");
        }
        return names;
    }

    ScopedUserDefaults defaults{folder, {}};
};

TEST_F(MeasurementClientQueueTest, WithoutAnEndpointEventsStayQueued) {
    MeasurementClient client(quickRetries());
    // An empty endpoint leaves the client nowhere to send, so events only accumulate.
    client.configure(configurationFor(""));
    client.logEvent("launch", installerParameters("launch_setup"));
    EXPECT_EQ(queuedNames(), std::vector<std::string>{"launch"});
    // With events pending and a zero limit, flush returns false at once.
    EXPECT_FALSE(client.flush(0));
    const auto event = AnalyticsEvent::fromQueueLine(queueLines().at(0));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->params.at("el"), "launch_setup");
    // The stored event keeps its parameters and a positive timestamp in microseconds.
    EXPECT_GT(event->timeMicros, 0);
}

TEST_F(MeasurementClientQueueTest, AFullQueueDropsItsOldestEvents) {
    MeasurementClient::Options options = quickRetries();
    options.maximumQueuedEvents = 4;
    {
        MeasurementClient client(options);
        client.configure(configurationFor(""));
        for (int i = 0; i < 6; ++i) client.logEvent("e" + std::to_string(i), {});
    }
    // Six events into four slots: e0 and e1, the oldest, are dropped, and the rest keep their
    // order.
    EXPECT_EQ(queuedNames(), (std::vector<std::string>{"e2", "e3", "e4", "e5"}));

    // The bound also holds for what a restart finds together with what it logs.
    options.maximumQueuedEvents = 3;
    // The restart finds e2 to e5 and logs e6; five against a bound of three drops e2 and e3.
    MeasurementClient restarted(options);
    restarted.configure(configurationFor(""));
    restarted.logEvent("e6", {});
    EXPECT_EQ(queuedNames(), (std::vector<std::string>{"e4", "e5", "e6"}));
}

TEST_F(MeasurementClientQueueTest, EventsLoggedBeforeConfiguringFollowTheStoredOnes) {
    {
        MeasurementClient earlier(quickRetries());
        earlier.configure(configurationFor(""));
        earlier.logEvent("stored", {});
    }
    MeasurementClient client(quickRetries());
    // An event logged before configure is held, and configure places it after the events already
    // stored in the file.
    client.logEvent("before configuring", {});
    client.configure(configurationFor(""));
    client.logEvent("after configuring", {});
    EXPECT_EQ(queuedNames(), (std::vector<std::string>{"stored", "before configuring", "after configuring"}));
}

TEST_F(MeasurementClientQueueTest, ALineCutShortByACrashIsSkippedAndNotGluedToTheNext) {
    AnalyticsEvent stored{"stored", {{"el", "x"}}, 1};
    std::filesystem::create_directories(folder / "support");
    // The second line stops mid-record without a final newline, as an interrupted write would
    // leave it.
    writeText(queuePath, stored.queueLine() + "\n" + "{\"name\":\"cut\",\"par");
    AnalyticsCollector collector({});
    {
        MeasurementClient client(quickRetries());
        client.configure(configurationFor(collector.endpoint()));
        // Appending must start a fresh line rather than continuing the cut text.
        client.logEvent("new", {});
        EXPECT_TRUE(client.flush(kFlushGuard));
    }
    const auto events = collector.events();
    // Exactly two events: the cut line is neither delivered nor merged with the new one.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "stored");
    EXPECT_EQ(events[1]["name"], "new");
}

TEST_F(MeasurementClientQueueTest, LogEventReturnsWhileADeliveryIsStuck) {
    StalledCollector collector;
    MeasurementClient client(quickRetries());
    client.configure(configurationFor(collector.endpoint()));
    client.logEvent("first", {});
    // The delivery of "first" has reached the collector, which holds it unanswered.
    const std::string request = collector.takeRequest();
    ASSERT_NE(request.find("\"name\":\"first\""), std::string::npos) << request;

    client.logEvent("second", {});
    // Both events are still queued while the first delivery waits for its answer.
    EXPECT_EQ(queuedNames(), (std::vector<std::string>{"first", "second"}));
    // A zero-limit flush reports false while a delivery is outstanding.
    EXPECT_FALSE(client.flush(0));

    // The refusal keeps the batch for another attempt, which now also picks up "second".
    collector.answer(503);
    // Refused once, the batch is sent again, now with both events.
    const std::string retried = collector.takeRequest();
    EXPECT_NE(retried.find("\"name\":\"second\""), std::string::npos) << retried;
    // A 204 accepts the batch and empties the queue.
    collector.answer(204);
    EXPECT_TRUE(client.flush(kFlushGuard));
    EXPECT_TRUE(queueLines().empty());
}

TEST_F(MeasurementClientQueueTest, StoppingCutsShortADeliveryInFlightAndKeepsItsEvents) {
    StalledCollector collector;
    {
        MeasurementClient client(quickRetries());
        client.configure(configurationFor(collector.endpoint()));
        client.logEvent("in flight", {});
        ASSERT_FALSE(collector.takeRequest().empty());
        // The client goes while its request waits for an answer that never comes.
    }
    // The destructor returned although the request was never answered, and the event stays in the
    // queue file for a later run.
    EXPECT_EQ(queuedNames(), std::vector<std::string>{"in flight"});
}

}  // namespace
