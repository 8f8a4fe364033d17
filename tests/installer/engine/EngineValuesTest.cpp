#include <gtest/gtest.h>

#include <vector>

#include "installer/engine/FailedReason.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/PercentString.h"
#include "installer/engine/TrackModel.h"

namespace {

TEST(PercentString, BelowOneTwoDecimalsOtherwiseTheFormatter) {
    struct Case {
        int places;
        double x;
        const char* text;
    };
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

TEST(PercentString, PlainDoubleDescriptionKeepsOneDecimal) {
    EXPECT_EQ(plainDoubleDescription(0).UTF8String(), "0.0");
    EXPECT_EQ(plainDoubleDescription(100).UTF8String(), "100.0");
    EXPECT_EQ(plainDoubleDescription(45.5).UTF8String(), "45.5");
}

TEST(FailedReason, CasesInOrderWithTheirNames) {
    const char* names[] = {"unknow", "withoutNetwork", "canceld", "write", "server", "install", "launch"};
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(FailedReasonName(static_cast<FailedReason>(i)), names[i]);
    EXPECT_EQ(sizeof(FailedReason), 1u);
}

TEST(InstallNotifications, FixedNamesMadeOnce) {
    EXPECT_EQ(InstallNotification::downloaderProgress(), NSString("com.velmo.installer.notification.downloader.progress"));
    EXPECT_EQ(InstallNotification::launchedFailed(), NSString("com.velmo.installer.notification.launched.failed"));
    EXPECT_EQ(&InstallNotification::installerFinish(), &InstallNotification::installerFinish());
}

TEST(TrackModel, DecodingNeedsAllFourKeys) {
    TrackModel model{"velmo-com", true, false, "1.0"};
    auto decoded = TrackModel::decode(model.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->LinkTrack, NSString("velmo-com"));
    EXPECT_TRUE(decoded->NoYouToBePhoto);
    // The installer's own record holds only the two strings: it is not a full TrackModel.
    NSPropertyListValue written = NSPropertyListValue::Dictionary{{"VersionTrack", "velmo-com"}, {"LinkTrack", "velmo-com"}};
    EXPECT_FALSE(TrackModel::decode(written));
}

}  // namespace
