/*
 * Runs MeasurementClient end to end against a local AnalyticsCollector. Each test configures a
 * client, logs events and calls flush with a time limit. It then checks what the collector
 * received, what is left in the queue file, the stored client id and the stderr diagnostics it
 * captured. The cases cover batching, keeping events across a restart while the collector is down,
 * growing retry waits, keeping the secret out of output and files, falling back to memory when the
 * queue file cannot be written, and configuring from a bundle resource. Several tests create
 * clients in inner scopes so that their destructors run before the shared files are read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/analytics/ClientIdentifier.h"
#include "platform/foundation/NSBundle.h"
#include "tests/platform/analytics/AnalyticsTesting.h"

namespace {

using namespace analytics_testing;
namespace fs = std::filesystem;

class MeasurementClientDeliveryTest : public AnalyticsClientTest {
protected:
    // Replaces the standard user defaults with an empty set kept in the fixture's folder, so
    // settings from outside the test do not reach the client; tests that need the debug flags make
    // a second ScopedUserDefaults inside the test.
    ScopedUserDefaults defaults{folder, {}};
};

TEST_F(MeasurementClientDeliveryTest, DeliversEveryEventInBatchesOfAtMost25) {
    AnalyticsCollector collector({});
    MeasurementClient client(quickRetries());
    client.configure(configurationFor(collector.endpoint()));
    // Sixty events against a limit of 25 per batch need at least three batches (25, 25, 10), so
    // the loop over batches below checks more than one.
    constexpr int kEvents = 60;
    for (int i = 0; i < kEvents; ++i) {
        // The label holds quotes and non-ASCII text, so the comparison below only passes if the
        // queue file and the request body carry them through unchanged.
        client.logEvent("Download_Install_Desktop", installerParameters("step \"" + std::to_string(i) + "\" 下载"));
    }
    // flush waits at most kFlushGuard seconds; the collector is read straight afterwards, so the
    // checks below rely on this returning true.
    ASSERT_TRUE(client.flush(kFlushGuard));

    const auto batches = collector.batches();
    for (const auto& batch : batches) {
        EXPECT_LE(batch["events"].size(), 25u);
        // Every batch carries the id the client reports, which is also the id written to the id
        // file.
        EXPECT_EQ(batch["client_id"], client.clientId());
        EXPECT_EQ(batch["measurement_id"], kMeasurementId);
    }
    const auto events = collector.events();
    // The index comparison below needs the events to arrive in logging order across all batches.
    ASSERT_EQ(events.size(), std::size_t(kEvents));
    for (int i = 0; i < kEvents; ++i) {
        EXPECT_EQ(events[i]["name"], "Download_Install_Desktop");
        const nlohmann::json expected = {
            {"pv", "vp-mac"}, {"ps", "velmo-com"}, {"tv", "1.0.0.8"}, {"el", "step \"" + std::to_string(i) + "\" 下载"}};
        EXPECT_EQ(events[i]["params"], expected);
    }
    EXPECT_TRUE(ClientIdentifier::isUUID(client.clientId()));
    // The id file holds the id followed by exactly one newline.
    EXPECT_EQ(readText(clientIdPath), client.clientId() + "\n");
    // Delivered events must be removed from the queue file, not only sent.
    EXPECT_TRUE(queueLines().empty()) << "delivered events are still queued";
}

TEST_F(MeasurementClientDeliveryTest, OfflineEventsSurviveARestartAndAreDeliveredOnce) {
    // startDown makes the collector refuse every request until setDown(false) is called.
    AnalyticsCollector collector({.startDown = true});
    std::string firstClientId;
    {
        MeasurementClient client(quickRetries());
        client.configure(configurationFor(collector.endpoint()));
        for (int i = 0; i < 30; ++i) client.logEvent("offline_" + std::to_string(i), installerParameters("x"));
        // The collector answers 503 for as long as it is down, so nothing can be delivered.
        EXPECT_FALSE(client.flush(0.2));
        // Kept so the restarted client can be checked for reading the stored id instead of making
        // a new one.
        firstClientId = client.clientId();
    }
    // The first client's scope has ended, so these 30 lines are what a restart will find on disk.
    EXPECT_EQ(queueLines().size(), 30u);
    EXPECT_TRUE(collector.events().empty());

    collector.setDown(false);
    {
        MeasurementClient restarted(quickRetries());
        restarted.configure(configurationFor(collector.endpoint()));
        EXPECT_EQ(restarted.clientId(), firstClientId);
        // The restarted client delivers what the first one queued, although it logged nothing
        // itself.
        EXPECT_TRUE(restarted.flush(kFlushGuard));
    }
    const auto events = collector.events();
    ASSERT_EQ(events.size(), 30u);
    // Order is kept across the restart: offline_0 through offline_29.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(events[i]["name"], "offline_" + std::to_string(i));
    EXPECT_TRUE(queueLines().empty());

    // A third run has nothing left to send.
    MeasurementClient third(quickRetries());
    third.configure(configurationFor(collector.endpoint()));
    // Flushing an empty queue returns true, and the count staying at 30 shows that nothing was
    // sent twice.
    EXPECT_TRUE(third.flush(kFlushGuard));
    EXPECT_EQ(collector.events().size(), 30u);
}

TEST_F(MeasurementClientDeliveryTest, RetriesFailedDeliveriesWithGrowingWaits) {
    // The debug flag makes the client report retries and statuses on stderr, which is captured
    // below.
    ScopedUserDefaults debug(folder, {"-AnalyticsDebugMode", "YES"});
    // The collector fails the first four requests, so delivery succeeds only on the fifth attempt
    // after four waits.
    AnalyticsCollector collector({.failFirst = 4});
    testing::internal::CaptureStderr();
    {
        MeasurementClient client(quickRetries());
        client.configure(configurationFor(collector.endpoint()));
        client.logEvent("retried", installerParameters("a"));
        EXPECT_TRUE(client.flush(kFlushGuard));
    }
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    // The waits start at the first quickRetries value, 10 ms, and double after each failure: 10,
    // 20, 40, 80, the last matching the second value.
    const char* waits[] = {"next attempt in 10 ms", "next attempt in 20 ms", "next attempt in 40 ms",
                           "next attempt in 80 ms"};
    std::size_t at = 0;
    // Each search starts at the previous match, so the four waits must appear in this order and
    // not merely somewhere.
    for (const char* wait : waits) {
        at = diagnostics.find(wait, at);
        EXPECT_NE(at, std::string::npos) << "no \"" << wait << "\" in order in:\n" << diagnostics;
    }
    EXPECT_NE(diagnostics.find("status 503"), std::string::npos) << diagnostics;
    // The four refused requests leave no recorded batch; only the accepted one counts.
    ASSERT_EQ(collector.batches().size(), 1u);
    EXPECT_EQ(collector.events().front()["name"], "retried");
}

TEST_F(MeasurementClientDeliveryTest, TheSecretIsNeverPrintedNorStored) {
    // The secret holds a space and URL-reserved characters, so the loop below also looks for a
    // percent-encoded form of it.
    const std::string wrongSecret = "wrong secret &=+ 42";
    ScopedUserDefaults debug(folder, {"-AnalyticsDebugMode", "YES", "-AnalyticsMeasurementDebugMode", "YES"});
    AnalyticsCollector collector({});
    testing::internal::CaptureStderr();
    {
        // A refused secret: the collector answers 403, and the batch is dropped with a diagnostic.
        MeasurementClient refused(quickRetries());
        refused.configure(configurationFor(collector.endpoint(), wrongSecret));
        refused.logEvent("refused", installerParameters("b"));
        EXPECT_FALSE(refused.flush(kFlushGuard));
        // A 403 drops the batch rather than keeping it for another attempt.
        EXPECT_TRUE(queueLines().empty()) << "a refused batch stayed queued";
    }
    {
        // No collector at all: connection errors, retried.
        MeasurementClient unreachable(quickRetries());
        // Nothing is expected to listen on port 1 of the loopback address, so every attempt fails
        // to connect; this client keeps the fixture's default secret.
        unreachable.configure(configurationFor("http://127.0.0.1:1/mp/collect"));
        unreachable.logEvent("unreachable", installerParameters("c"));
        // With only 0.2 seconds allowed, flush gives up while the connection errors keep being
        // retried.
        EXPECT_FALSE(unreachable.flush(0.2));
    }
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_NE(diagnostics.find("status 403"), std::string::npos) << diagnostics;
    // The request URL is printed with its secret parameter replaced.
    EXPECT_NE(diagnostics.find("api_secret=<redacted>"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("queued event {\"name\":\"refused\""), std::string::npos) << diagnostics;
    // The forms checked are the raw refused secret, its encoded start, and the default secret used
    // by the unreachable client; none may reach stderr, the queue file or the id file.
    for (const std::string& secret : {wrongSecret, std::string("wrong%20secret"), std::string(kSecret)}) {
        EXPECT_EQ(diagnostics.find(secret), std::string::npos) << "the secret is in the diagnostics:\n" << diagnostics;
        EXPECT_EQ(readText(queuePath).find(secret), std::string::npos);
        EXPECT_EQ(readText(clientIdPath).find(secret), std::string::npos);
    }
    EXPECT_TRUE(collector.events().empty());
}

TEST_F(MeasurementClientDeliveryTest, EventsAreKeptInMemoryWhenTheQueueFileCannotBeWritten) {
    AnalyticsCollector collector({});
    // A regular file sits where the queue's parent folder would be, so the queue file cannot be
    // created.
    writeText(folder / "file", "a file where a folder should be");
    AnalyticsConfiguration configuration = configurationFor(collector.endpoint());
    configuration.queuePath = NSString(folder / "file/analytics-queue.jsonl");
    testing::internal::CaptureStderr();
    {
        MeasurementClient client(quickRetries());
        client.configure(configuration);
        for (int i = 0; i < 3; ++i) client.logEvent("kept_" + std::to_string(i), installerParameters("d"));
        // flush still succeeds, because the events kept in memory are delivered.
        EXPECT_TRUE(client.flush(kFlushGuard));
    }
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    // The diagnostic names the queue path that could not be written.
    EXPECT_NE(diagnostics.find(folder / "file/analytics-queue.jsonl"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("events are kept in memory"), std::string::npos) << diagnostics;
    ASSERT_EQ(collector.events().size(), 3u);
    EXPECT_EQ(collector.events()[2]["name"], "kept_2");
}

TEST_F(MeasurementClientDeliveryTest, ConfiguresFromTheBundleResourceAndStoresInTheSupportFolder) {
    AnalyticsCollector collector({});
    const std::string bundle = folder / "Configured.app";
    fs::create_directories(bundle + "/Contents/Resources");
    // A minimal bundle: Info.plist supplies the identifier that names the support folder, and
    // Analytics.plist supplies the endpoint, measurement id and secret.
    writeText(bundle + "/Contents/Info.plist",
              "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>com.velmo.AnalyticsTest</string>"
              "</dict></plist>");
    writeText(bundle + "/Contents/Resources/Analytics.plist",
              "<plist version=\"1.0\"><dict><key>Endpoint</key><string>https://unused.invalid/mp/collect</string>"
              "<key>MeasurementId</key><string>" + std::string(kMeasurementId) + "</string>"
              "<key>ApiSecret</key><string>" + kSecret + "</string></dict></plist>");
    // XDG_DATA_HOME sets the root of the support folder, so the client's files land under
    // data/<bundle identifier>.
    ScopedEnvironment dataHome("XDG_DATA_HOME", folder / "data");
    // The setting overrides the resource's endpoint, so the events go to the local collector.
    ScopedUserDefaults overriding(folder, {"-AnalyticsEndpoint", NSString(collector.endpoint())});
    NSBundle::setMainBundle(NSBundle::bundleWithPath(NSString(bundle)));
    {
        MeasurementClient client(quickRetries());
        // Without arguments, configure takes its settings from the main bundle's resource and the
        // user defaults.
        client.configure();
        client.logEvent("configured", installerParameters("e"));
        // The queue file already exists once an event has been logged, before any flush.
        EXPECT_TRUE(fs::exists(folder / "data/com.velmo.AnalyticsTest/analytics-queue.jsonl"));
        EXPECT_EQ(readText(folder / "data/com.velmo.AnalyticsTest/analytics-client-id"), client.clientId() + "\n");
        EXPECT_TRUE(client.flush(kFlushGuard));
    }
    // Clears the process-wide main bundle so later tests do not see this one.
    NSBundle::setMainBundle(nullptr);
    ASSERT_EQ(collector.events().size(), 1u);
    EXPECT_EQ(collector.batches().front()["measurement_id"], kMeasurementId);
}

}  // namespace
