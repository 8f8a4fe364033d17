/*
 * Tests the analytics parts on their own. It covers endpoint checking and request URLs built from
 * a configuration, retry waits, client identifiers and how they are kept in a file, and settings
 * read from a bundle resource that user defaults can override. The settings fixture writes a
 * minimal bundle into a temporary folder and builds defaults from "-Key value" arguments, with its
 * file in that folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/analytics/AnalyticsSettings.h"
#include "platform/analytics/ClientIdentifier.h"
#include "platform/analytics/MeasurementEndpoint.h"
#include "platform/analytics/RetryBackoff.h"
#include "tests/platform/analytics/AnalyticsTesting.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace analytics_testing;
namespace fs = std::filesystem;

struct EndpointCase {
    const char* endpoint;
    const char* measurementId;
    const char* requestURL;  // nullptr: refused
};

TEST(MeasurementEndpointTest, AcceptsHTTPSAndLoopbackHTTPOnly) {
    const EndpointCase cases[] = {
        {"https://collector.example/mp/collect", "G-1",
         "https://collector.example/mp/collect?measurement_id=G-1&api_secret=s%26e%20c%3Dr"},
        {"HTTPS://collector.example/mp/collect?v=2", "G 2",
         "HTTPS://collector.example/mp/collect?v=2&measurement_id=G%202&api_secret=s%26e%20c%3Dr"},
        {"http://127.0.0.1:8080/mp/collect", "G-1",
         "http://127.0.0.1:8080/mp/collect?measurement_id=G-1&api_secret=s%26e%20c%3Dr"},
        {"http://localhost/mp/collect", "G-1", "http://localhost/mp/collect?measurement_id=G-1&api_secret=s%26e%20c%3Dr"},
        {"http://collector.example/mp/collect", "G-1", nullptr},
        {"http://127.0.0.2/mp/collect", "G-1", nullptr},
        {"http://localhost.collector.example/mp/collect", "G-1", nullptr},
        {"ftp://collector.example/mp/collect", "G-1", nullptr},
        {"https://collector.example/mp/collect#part", "G-1", nullptr},
        {"collector.example/mp/collect", "G-1", nullptr},
        {"", "G-1", nullptr},
        {"https://collector.example/mp/collect", "", nullptr},
    };
    for (const EndpointCase& c : cases) {
        SCOPED_TRACE(c.endpoint);
        std::string reason;
        // Endpoint, measurement ID and secret, with the last two fields left empty.
        const auto endpoint = MeasurementEndpoint::fromConfiguration({c.endpoint, c.measurementId, "s&e c=r", {}, {}}, reason);
        if (!c.requestURL) {
            EXPECT_FALSE(endpoint);
            // Each refusal must come with a reason.
            EXPECT_FALSE(reason.empty());
            continue;
        }
        ASSERT_TRUE(endpoint) << reason;
        EXPECT_EQ(endpoint->requestURL(), c.requestURL);
        // The redacted URL must carry neither the encoded secret nor anything but the placeholder.
        EXPECT_EQ(endpoint->redactedURL().find("s%26e"), std::string::npos);
        EXPECT_NE(endpoint->redactedURL().find("api_secret=<redacted>"), std::string::npos);
    }
}

TEST(MeasurementEndpointTest, RedactsTheSecretAsWrittenAndAsEncoded) {
    std::string reason;
    const auto endpoint =
        MeasurementEndpoint::fromConfiguration({"https://c.example/mp", "G-1", "top secret", {}, {}}, reason);
    ASSERT_TRUE(endpoint);
    // Both the secret as written and its percent-encoded form are replaced.
    EXPECT_EQ(endpoint->redact("a top secret, then top%20secret again"), "a <redacted>, then <redacted> again");
}

TEST(RetryBackoffTest, DoublesFromTheFirstWaitUpToTheLongest) {
    RetryBackoff backoff(std::chrono::milliseconds(1000), std::chrono::milliseconds(300000));
    // Each call doubles the last wait from 1000 ms, so 256000 doubled gives 512000, which is
    // capped at 300000 and stays there.
    const long expected[] = {1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 300000, 300000};
    for (long wait : expected) EXPECT_EQ(backoff.nextDelay().count(), wait);
    // After reset, the next wait is the first one again.
    backoff.reset();
    EXPECT_EQ(backoff.nextDelay().count(), 1000);
}

TEST(ClientIdentifierTest, MakesRandomVersion4UUIDs) {
    std::set<std::string> made;
    for (int i = 0; i < 100; ++i) {
        const std::string id = ClientIdentifier::randomUUID();
        ASSERT_TRUE(ClientIdentifier::isUUID(id)) << id;
        // In the 8-4-4-4-12 layout, index 14 is the version digit and index 19 the variant, which
        // must be one of 8, 9, a or b.
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        made.insert(id);
    }
    // All 100 identifiers differ.
    EXPECT_EQ(made.size(), 100u);
    // Wrong grouping and uppercase hex are both refused.
    for (const char* notOne : {"", "not a uuid", "0123456789ab-cdef-4123-8123-456789abcdef",
                               "01234567-89AB-4CDE-8F01-23456789ABCD"}) {
        EXPECT_FALSE(ClientIdentifier::isUUID(notOne)) << notOne;
    }
}

TEST(ClientIdentifierTest, KeepsTheIdAndReplacesWhatIsNoId) {
    TemporaryDirectory folder;
    const std::string path = folder / "support/analytics-client-id";
    std::string failure;
    const std::string first = ClientIdentifier::loadOrCreate(path, failure);
    EXPECT_TRUE(failure.empty()) << failure;
    // A second load returns the identifier stored by the first.
    EXPECT_EQ(ClientIdentifier::loadOrCreate(path, failure), first);

    // A file that holds no UUID gets a fresh identifier, written back with a trailing newline.
    writeText(path, "garbage\n");
    const std::string replaced = ClientIdentifier::loadOrCreate(path, failure);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(readText(path), replaced + "\n");
}

class AnalyticsSettingsTest : public testing::Test {
protected:
    // Empty text writes no Analytics.plist, giving a bundle without the resource.
    Ref<NSBundle> bundleWithResource(const std::string& text) {
        fs::create_directories(folder / "Settings.app/Contents/Resources");
        writeText(folder / "Settings.app/Contents/Info.plist", "<plist version=\"1.0\"><dict/></plist>");
        if (!text.empty()) writeText(folder / "Settings.app/Contents/Resources/Analytics.plist", text);
        return make<NSBundle>(NSString(folder / "Settings.app"));
    }
    Ref<NSUserDefaults> defaults(std::vector<NSString> arguments) {
        // The program name goes first, as in a program's argument list.
        arguments.insert(arguments.begin(), NSString("test"));
        return make<NSUserDefaults>(arguments, NSString(folder / "defaults.plist"));
    }

    TemporaryDirectory folder;
};

TEST_F(AnalyticsSettingsTest, TheResourceIsOverriddenBySettings) {
    const auto bundle = bundleWithResource(
        "<plist version=\"1.0\"><dict><key>Endpoint</key><string>https://resource.example/mp</string>"
        "<key>MeasurementId</key><string>G-RES</string><key>ApiSecret</key><string>resource-secret</string>"
        "</dict></plist>");
    AnalyticsConfiguration fromResource = AnalyticsSettings::load(*bundle, *defaults({}));
    EXPECT_EQ(fromResource.endpoint, NSString("https://resource.example/mp"));
    EXPECT_EQ(fromResource.measurementId, NSString("G-RES"));
    EXPECT_EQ(fromResource.apiSecret, NSString("resource-secret"));
    EXPECT_TRUE(fromResource.caFile.isEmpty());

    // Only the keys given override the resource, so the measurement ID still comes from it.
    AnalyticsConfiguration overridden = AnalyticsSettings::load(
        *bundle, *defaults({"-AnalyticsEndpoint", "http://127.0.0.1:9/mp", "-AnalyticsApiSecret", "setting-secret",
                            "-AnalyticsCAFile", "/tmp/ca.pem"}));
    EXPECT_EQ(overridden.endpoint, NSString("http://127.0.0.1:9/mp"));
    EXPECT_EQ(overridden.measurementId, NSString("G-RES"));
    EXPECT_EQ(overridden.apiSecret, NSString("setting-secret"));
    EXPECT_EQ(overridden.caFile, NSString("/tmp/ca.pem"));
}

TEST_F(AnalyticsSettingsTest, WithoutAResourceNothingIsConfigured) {
    const AnalyticsConfiguration configuration = AnalyticsSettings::load(*bundleWithResource(""), *defaults({}));
    EXPECT_TRUE(configuration.endpoint.isEmpty());
    EXPECT_TRUE(configuration.measurementId.isEmpty());
    EXPECT_TRUE(configuration.apiSecret.isEmpty());
}

TEST_F(AnalyticsSettingsTest, TheInstallerShipsWithoutAnEndpoint) {
    // Reads the source tree's resource bundle, so this checks the file that ships and not one
    // written by the test.
    const auto resources = make<NSBundle>(NSString(zrtest::sourceDir() + "/installer/resources/bundle"));
    ASSERT_TRUE(resources->pathForResource("Analytics", "plist"));
    EXPECT_TRUE(AnalyticsSettings::load(*resources, *defaults({})).endpoint.isEmpty());
}

}  // namespace
