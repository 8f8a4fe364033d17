// The failure screen: the description by cause with the contact link where the user needs help,
// its two actions reporting before they act, and the close button's meaning on each screen.

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "installer/shell/FailedViewController.h"
#include "installer/shell/LoadingViewController.h"
#include "installer/shell/MainStoryboard.h"
#include "installer/shell/localized.h"
#include "platform/ui/NSApplication.h"
#include "tests/installer/shell/ShellTest.h"

namespace {

class FailureScreenTest : public ShellTest {
protected:
    // A failure screen for the cause as the progress screen makes it, shown in the window.
    FailedViewController* showFailure(FailedReason reason, const char* step = nullptr) {
        // The window has to exist before the helper sets its content view controller.
        openMainWindow();
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros can only be used in
        // functions returning void.
        Ref<FailedViewController> failed = MainStoryboard::instantiate<FailedViewController>("failed");
        EXPECT_TRUE(failed);
        // The reason and step are both set before the controller goes into the window.
        failed->setReason(reason);
        // With no step given, the controller keeps its own default step; the retry test shows this
        // reports as install_finished.
        if (step) failed->setStep(step);
        window()->setContentViewController(failed);
        drain();
        // Returns what the window actually shows, so callers check the installed content rather
        // than the local reference.
        return contentAs<FailedViewController>();
    }
};

TEST_F(FailureScreenTest, TheDescriptionFollowsTheCauseAndOnlyTheGeneralOneLinksToContact) {
    // The general text, with the application name filled into its single %@ argument.
    const NSString general = NSString::stringWithFormat(localized("Install_Error_Msg"), localized("Application_Name"));
    struct Case {
        FailedReason reason;
        NSString text;
        bool link;
    };
    // Only the network and disk-space causes have their own text and no link; the other five
    // causes share the general text with one link.
    for (const Case& c : {Case{FailedReason::withoutNetwork, localized("Install_Error_No_NetWork"), false},
                          Case{FailedReason::write, localized("Install_Error_No_Enough_Space"), false},
                          Case{FailedReason::unknow, general, true}, Case{FailedReason::canceld, general, true},
                          Case{FailedReason::server, general, true}, Case{FailedReason::install, general, true},
                          Case{FailedReason::launch, general, true}}) {
        FailedViewController* failed = showFailure(c.reason);
        ASSERT_TRUE(failed);
        const NSString shown = failed->descriptionLabel()->stringValue();
        EXPECT_EQ(c.text, shown) << FailedReasonName(c.reason);
        // A remaining %@ would mean the general text was shown without being formatted.
        EXPECT_FALSE(shown.containsString("%@")) << FailedReasonName(c.reason);
        const auto& links = failed->descriptionLabel()->links();
        // ASSERT so that links.front() below is never reached on an empty list.
        ASSERT_EQ(c.link ? 1u : 0u, links.size()) << FailedReasonName(c.reason);
        if (c.link) {
            // rangeOfString gives the first occurrence of the contact text; the link must cover
            // exactly that span.
            const NSRange contact = shown.rangeOfString(localized("Contact_US"));
            EXPECT_EQ(contact.location, links.front()->range().location);
            EXPECT_EQ(contact.length, links.front()->range().length);
        }
        // The title and the retry button read the same for every cause.
        EXPECT_EQ(localized("Install_Failed_Name"), failed->titleLabel()->stringValue());
        EXPECT_EQ(localized("Button_Try_Again"), failed->retryBtn()->title());
    }
}

TEST_F(FailureScreenTest, ContactReportsThenHandsTheAddressToTheDesktopsOpener) {
    // The script appends its first argument to opened.txt, so the file records the address the
    // application asked the opener to show.
    const std::string opened = tmp / "opened.txt";
    const std::string opener = tmp / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    ::chmod(opener.c_str(), 0755);
    // Points the application's open command at the script instead of the desktop's opener.
    useSettings({"-OpenCommand", opener});

    FailedViewController* failed = showFailure(FailedReason::server, "download_result");
    ASSERT_TRUE(failed);
    // Capture covers only contactUs, so the whole output can be compared against the single event
    // line.
    testing::internal::CaptureStdout();
    failed->contactUs(nullptr);
    // The event text comes from the screen's step and names the contact_us action.
    EXPECT_EQ("GA4 Download_Install_Desktop,el:download_result=failed#action=contact_us\n",
              testing::internal::GetCapturedStdout());
    // The script runs as a separate process, so the test polls; peek on a file that does not exist
    // yet also returns EOF.
    ASSERT_TRUE(runUntil([&] { return std::ifstream(opened).peek() != EOF; }));
    std::string url;
    std::getline(std::ifstream(opened) >> std::ws, url);
    EXPECT_EQ(localized("Contact_US_URL").UTF8String(), url);
    // Contacting leaves the failure screen in place.
    EXPECT_EQ(failed, contentAs<FailedViewController>());
}

TEST_F(FailureScreenTest, WithoutAPresenterTheStepIsTheInstallStepAndReturnRetries) {
    FailedViewController* failed = showFailure(FailedReason::unknow);
    ASSERT_TRUE(failed);
    // Stalling the server keeps the new download running, so the progress screen stays up instead
    // of failing again.
    server().setMode("stall-after-headers");
    testing::internal::CaptureStdout();
    // Return, key code 36, acts on the retry button.
    events.keyDown(window(), "\r", 36);
    drain();
    // find instead of equality, because the retry also prints other events.
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(
                                     "el:install_finished=failed#action=try_again\n"));
    EXPECT_TRUE(contentAs<LoadingViewController>());
}

TEST_F(FailureScreenTest, TheCloseButtonQuitsOnTheWelcomeAndFailureScreens) {
    openMainWindow();
    events.closeRequest(window());
    drain();
    EXPECT_TRUE(NSApp()->isTerminated());
    EXPECT_FALSE(window()->isVisible());

    // Cleared so the second check cannot pass on the welcome screen's termination.
    NSApp()->resetTermination();
    showFailure(FailedReason::server);
    NSButton* close = window()->standardWindowButton(NSWindowCloseButton);
    ASSERT_TRUE(close);
    // The failure screen hides the zoom button but keeps the close button.
    EXPECT_TRUE(window()->standardWindowButton(NSWindowZoomButton)->isHidden());
    // A click on the close button itself, not the window-level close request used above.
    close->performClick(nullptr);
    drain();
    EXPECT_TRUE(NSApp()->isTerminated());
}

}  // namespace
