/*
 * Checks the engine's small value helpers in isolation. It covers percent text under several
 * locales, the one-decimal double description, FailedReason's order, names and one-byte size, the
 * fixed notification names, and TrackModel's round trip through a property-list dictionary. The
 * locale cases set LC_ALL only for the scope of their case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "installer/engine/FailedReason.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/PercentString.h"
#include "installer/engine/TrackModel.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

TEST(PercentString, BelowOneTwoDecimalsOtherwiseTheFormatter) {
    // The formatter follows the user's locale: these cases are about an English one.
    testing_system::ScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
    struct Case {
        int places;
        double x;
        const char* text;
    };
    // Below 1 with two places the text keeps two fixed decimals, so 0.999 becomes 1.00. From 1 up
    // the formatter drops trailing zeros: 45.5 stays 45.5 and 50 becomes 50.
    for (auto c : std::vector<Case>{
             {2, 0, "0.00"},
             {2, 0.5, "0.50"},
             {2, 0.999, "1.00"},
             {2, 1, "1"},
             {2, 45.5, "45.5"},
             {2, 45.678, "45.68"},
             {2, 50, "50"},
             {2, 100, "100"},
             {1, 0.5, ".5"},  // one place: the formatter also below 1, with no integer digit required
         }) {
        EXPECT_EQ(percentString(c.places, c.x).UTF8String(), c.text) << c.places << " " << c.x;
    }
}

TEST(PercentString, FromOneTheSeparatorIsTheUsersBelowOneAlwaysAPoint) {
    struct Case {
        const char* locale;
        double x;
        const char* text;
    };
    for (auto c : std::vector<Case>{
             {"de_DE.UTF-8", 45.678, "45,68"},
             {"de_DE.UTF-8", 1.5, "1,5"},
             {"fr_FR.UTF-8", 45.5, "45,5"},
             {"en_GB.UTF-8", 45.5, "45.5"},
             // Below one the text is printed with a fixed format, whatever the locale.
             {"de_DE.UTF-8", 0.5, "0.50"},
         }) {
        // Set per iteration so each case runs under its own locale.
        testing_system::ScopedEnvironment locale("LC_ALL", c.locale);
        EXPECT_EQ(percentString(2, c.x).UTF8String(), c.text) << c.locale << " " << c.x;
    }
}

TEST(PercentString, PlainDoubleDescriptionKeepsOneDecimal) {
    EXPECT_EQ(plainDoubleDescription(0).UTF8String(), "0.0");
    EXPECT_EQ(plainDoubleDescription(100).UTF8String(), "100.0");
    EXPECT_EQ(plainDoubleDescription(45.5).UTF8String(), "45.5");
}

TEST(FailedReason, CasesInOrderWithTheirNames) {
    const char* names[] = {"unknow", "withoutNetwork", "canceld", "write", "server", "install", "launch"};
    // Casting indices 0 to 6 checks the declared order of the cases as well as their names; the
    // size check pins the enum to one byte.
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(FailedReasonName(static_cast<FailedReason>(i)), names[i]);
    EXPECT_EQ(sizeof(FailedReason), 1u);
}

TEST(InstallNotifications, FixedNamesMadeOnce) {
    struct Case {
        const NSString& (*name)();
        const char* text;
    };
    for (const Case& c : {
             Case{InstallNotification::downloaderProgress, "com.velmo.installer.notification.downloader.progress"},
             Case{InstallNotification::downloaderFinished, "com.velmo.installer.notification.downloader.finished"},
             Case{InstallNotification::downloaderFailed, "com.velmo.installer.notification.downloader.failed"},
             Case{InstallNotification::installerFinish, "com.velmo.installer.notification.installer.finish"},
             Case{InstallNotification::installerFailed, "com.velmo.installer.notification.installer.failed"},
             Case{InstallNotification::launchedFinish, "com.velmo.installer.notification.launched.finish"},
             Case{InstallNotification::launchedFailed, "com.velmo.installer.notification.launched.failed"},
         }) {
        EXPECT_EQ(c.name().UTF8String(), c.text);
        // The same address on two calls shows the accessor returns one stored string instead of
        // building a new one each time.
        EXPECT_EQ(&c.name(), &c.name()) << c.text << " is made once";
    }
}

TEST(TrackModel, DecodingNeedsAllFourKeys) {
    TrackModel model{"velmo-com", true, false, "1.0"};
    // A full model encodes and decodes back with its fields intact.
    auto decoded = TrackModel::decode(model.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->LinkTrack, NSString("velmo-com"));
    EXPECT_TRUE(decoded->NoYouToBePhoto);
    // The installer's own record holds only the two strings: it is not a full TrackModel.
    NSPropertyListValue written = NSPropertyListValue::Dictionary{{"VersionTrack", "velmo-com"}, {"LinkTrack", "velmo-com"}};
    // This dictionary holds only two of the four keys, so decoding yields nothing.
    EXPECT_FALSE(TrackModel::decode(written));
}

}  // namespace
