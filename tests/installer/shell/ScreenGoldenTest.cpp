// How the installer's screens look, in English and German, at 1x and 2x: the welcome screen, the
// replace question over it, the progress screen during a download and the failure screen with
// its contact link; the keyboard's focus ring on the welcome screen and on a question. Any change
// of layout, face, colour or text shows here.

#include <gtest/gtest.h>

#include <ostream>

#include "installer/engine/DownLoader.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/shell/Alert.h"
#include "installer/shell/FailedViewController.h"
#include "installer/shell/LoadingViewController.h"
#include "installer/shell/MainStoryboard.h"
#include "installer/shell/ViewController.h"
#include "installer/shell/localized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/installer/shell/ShellTest.h"
#include "tests/support/GoldenImage.h"

namespace {

struct Look {
    const char* language;
    double scale;
};

void PrintTo(const Look& look, std::ostream* out) { *out << look.language << " @" << look.scale << "x"; }

class ScreenGoldenTest : public ShellTest, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        backend->setScreens({BackendScreen{CGRectMake(0, 0, 1280, 800), CGRectMake(0, 25, 1280, 775), GetParam().scale}});
        useSettings({"-AppleLanguages", std::string("(") + GetParam().language + ")"});
        openMainWindow();
    }
    // Compares the window's content with tests/golden/screen-<what>-<language>@<scale>x.png.
    void expectLooksLike(const std::string& what) {
        drain();
        const std::string name = "screen-" + what + "-" + GetParam().language + "@" +
                                 std::to_string(static_cast<int>(GetParam().scale)) + "x";
        EXPECT_TRUE(golden::matchesGolden(golden::snapshot(window()->contentView()), name));
    }
};

TEST_P(ScreenGoldenTest, Welcome) { expectLooksLike("welcome"); }

TEST_P(ScreenGoldenTest, ReplaceQuestion) {
    installFakeCopy();
    press(contentAs<ViewController>()->installBtn());
    ASSERT_TRUE(question());
    expectLooksLike("replace-question");
}

// Tab, Tab, Tab: Install Now, its green ring apart from its green fill.
TEST_P(ScreenGoldenTest, FocusRingOnTheWelcomeScreen) {
    for (int i = 0; i < 3; ++i) events.keyDown(window(), "\t", 23);
    drain();
    ASSERT_EQ(contentAs<ViewController>()->installBtn(), window()->firstResponder());
    expectLooksLike("focus-welcome");
}

// Tab on the replace question: its border button.
TEST_P(ScreenGoldenTest, FocusRingOnAQuestion) {
    installFakeCopy();
    press(contentAs<ViewController>()->installBtn());
    ASSERT_TRUE(question());
    NSWindow* sheet = question()->view()->window();
    events.keyDown(sheet, "\t", 23);
    drain();
    ASSERT_EQ(question()->borderBtn(), sheet->firstResponder());
    expectLooksLike("focus-question");
}

TEST_P(ScreenGoldenTest, ProgressDuringTheDownload) {
    press(contentAs<ViewController>()->installBtn());
    ASSERT_TRUE(runUntil([&] { return DownLoader::shared()->zip() && DownLoader::shared()->zip()->totalSize > 0; }));
    Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
    record->currentSize = record->totalSize.load() * 4568 / 10000;
    NSNotificationCenter::defaultCenter()->postNotificationName(InstallNotification::downloaderProgress(), nullptr);
    // The bar's fill moves to its new width in a short animation; the picture is its end.
    clock->advance(1);
    expectLooksLike("progress");
}

TEST_P(ScreenGoldenTest, FailureWithTheContactLink) {
    Ref<FailedViewController> failed = MainStoryboard::instantiate<FailedViewController>("failed");
    ASSERT_TRUE(failed);
    failed->setReason(FailedReason::server);
    window()->setContentViewController(failed);
    expectLooksLike("failure");
}

INSTANTIATE_TEST_SUITE_P(Looks, ScreenGoldenTest,
                         ::testing::Values(Look{"en", 1}, Look{"de", 1}, Look{"en", 2}, Look{"de", 2}),
                         [](const ::testing::TestParamInfo<Look>& look) {
                             return std::string(look.param.language) + "_" +
                                    std::to_string(static_cast<int>(look.param.scale)) + "x";
                         });

}  // namespace
