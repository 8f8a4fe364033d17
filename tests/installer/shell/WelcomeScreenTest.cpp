// The welcome screen in the window: install with the agreement accepted, the agreement question,
// the replace question, and the link over the whole agreement text.

#include <gtest/gtest.h>

#include "installer/shell/Alert.h"
#include "installer/shell/LoadingViewController.h"
#include "installer/shell/ViewController.h"
#include "installer/shell/localized.h"
#include "tests/installer/shell/ShellTest.h"

namespace {

using WelcomeScreenTest = ShellTest;

// Matches only a whole report line ending in a newline, so "start" would not match
// "...el:start_download\n".
bool reported(const std::string& output, const std::string& label) {
    return output.find("GA4 Download_Install_Desktop,el:" + label + "\n") != std::string::npos;
}

// The agreement starts accepted and nothing is installed, so Install goes straight to progress,
// reports the start, asks nothing and does not mark an existing copy for deletion.
TEST_F(WelcomeScreenTest, InstallRightAwayReportsTheStartAndHandsTheWindowToANewRun) {
    openMainWindow();
    ViewController* welcome = contentAs<ViewController>();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(welcome->agreementImageView()->on);

    // The capture wraps only the press, so the output holds just what the press reported.
    testing::internal::CaptureStdout();
    press(welcome->installBtn());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(reported(output, "start_download")) << output;
    LoadingViewController* progress = contentAs<LoadingViewController>();
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isDeleteExistedApp());
    EXPECT_FALSE(question());
}

TEST_F(WelcomeScreenTest, WithoutTheAgreementInstallOnlyAsksAndEitherAnswerJustCloses) {
    openMainWindow();
    ViewController* welcome = contentAs<ViewController>();
    ASSERT_TRUE(welcome);
    // Pressing the agreement view toggles it from on to off.
    press(welcome->agreementImageView());
    ASSERT_FALSE(welcome->agreementImageView()->on);

    // Return and then Escape each dismiss the agreement question; neither reports anything, and
    // the welcome screen stays in place.
    for (const char* key : {"\r", "\x1b"}) {
        testing::internal::CaptureStdout();
        press(welcome->installBtn());
        Alert* asked = question();
        ASSERT_TRUE(asked);
        EXPECT_EQ(localized("Agree_Alert_Title"), asked->titleLabel()->stringValue());
        EXPECT_EQ(localized("Button_Cancel"), asked->borderBtn()->title());
        EXPECT_EQ(localized("Button_Ok"), asked->themeBtn()->title());
        events.keyDown(window(), key, 0);
        drain();
        EXPECT_FALSE(question()) << "after " << (key[0] == '\r' ? "Return" : "Escape");
        EXPECT_EQ(std::string(), testing::internal::GetCapturedStdout());
        EXPECT_EQ(welcome, contentAs<ViewController>());
    }

    // Turning the agreement back on lets Install proceed to progress.
    press(welcome->agreementImageView());
    press(welcome->installBtn());
    EXPECT_TRUE(contentAs<LoadingViewController>());
}

// With a copy in the applications folder, Install asks before replacing it; only the theme button
// goes on.
TEST_F(WelcomeScreenTest, AnInstalledCopyIsReplacedOnlyWhenTheUserSaysSo) {
    installFakeCopy();
    openMainWindow();
    ViewController* welcome = contentAs<ViewController>();
    ASSERT_TRUE(welcome);

    testing::internal::CaptureStdout();
    press(welcome->installBtn());
    Alert* asked = question();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->titleLabel()->stringValue().containsString("Velmo Pixo")) << asked->titleLabel()->stringValue().UTF8String();
    // The border button dismisses the question with no report and no change of screen.
    press(asked->borderBtn());
    EXPECT_FALSE(question());
    EXPECT_EQ(welcome, contentAs<ViewController>());
    EXPECT_EQ(std::string(), testing::internal::GetCapturedStdout());

    // Escape is Cancel: nothing is replaced.
    testing::internal::CaptureStdout();
    press(welcome->installBtn());
    ASSERT_TRUE(question());
    events.keyDown(window(), "\x1b", 9);
    drain();
    EXPECT_FALSE(question());
    EXPECT_EQ(welcome, contentAs<ViewController>());
    EXPECT_EQ(std::string(), testing::internal::GetCapturedStdout());

    testing::internal::CaptureStdout();
    press(welcome->installBtn());
    ASSERT_TRUE(question());
    // Confirming reports the start, and the progress screen records that the existing copy is to
    // be deleted.
    press(question()->themeBtn());
    EXPECT_TRUE(reported(testing::internal::GetCapturedStdout(), "start_download"));
    LoadingViewController* progress = contentAs<LoadingViewController>();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isDeleteExistedApp());
}

TEST_F(WelcomeScreenTest, TheKeyboardAloneTogglesTheAgreementAndInstalls) {
    openMainWindow();
    ViewController* welcome = contentAs<ViewController>();
    ASSERT_TRUE(welcome);
    // Sends Tab and returns the first responder it leads to.
    auto tab = [&] {
        events.keyDown(window(), "\t", 23);
        drain();
        return window()->firstResponder();
    };
    auto key = [&](const char* characters) {
        events.keyDown(window(), characters, 0);
        drain();
    };
    // The focus order is agreement, protocol label, Install, and then it wraps back to the
    // agreement.
    EXPECT_EQ(welcome->agreementImageView(), tab());
    EXPECT_EQ(welcome->protocolLabel(), tab());
    EXPECT_EQ(welcome->installBtn(), tab());
    EXPECT_EQ(welcome->agreementImageView(), tab()) << "the loop wraps";

    // Space toggles the focused agreement view off.
    key(" ");
    EXPECT_FALSE(welcome->agreementImageView()->on);
    // Return presses Install even while focus is on the agreement view.
    key("\r");
    ASSERT_TRUE(question()) << "Return pressed Install Now, which asks for the agreement";
    key("\x1b");
    EXPECT_FALSE(question());
    EXPECT_EQ(welcome->agreementImageView(), window()->firstResponder()) << "the focus came back";

    key(" ");
    EXPECT_TRUE(welcome->agreementImageView()->on);
    key("\r");
    EXPECT_TRUE(contentAs<LoadingViewController>());
}

// The agreement starts accepted, so Return alone, right after opening, starts the install.
TEST_F(WelcomeScreenTest, ReturnPressesInstall) {
    openMainWindow();
    events.keyDown(window(), "\r", 36);
    drain();
    EXPECT_TRUE(contentAs<LoadingViewController>());
}

}  // namespace
