/*
 * Checks that NSApplicationMain reads the bundle's main storyboard, builds its application
 * delegate and initial window controller, runs until terminate, and returns a status. The success
 * test writes a storyboard into a TemporaryBundle. The two subclasses below write to one shared
 * event list, which SetUp clears, and the delegate ends the run by queuing terminate on the main
 * queue. The failure cases check three things when the storyboard is missing or names an unknown
 * class: the status is 1, stderr gets a message prefixed with the program name, and the
 * application never ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/NSApplicationMain.h"
#include "platform/ui/NSWindowController.h"
#include "tests/support/TemporaryBundle.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// A function-local static, so every test in this file writes to one list that outlives each test;
// that is why SetUp clears it.
std::vector<std::string>& launchEvents() {
    static std::vector<std::string> events;
    return events;
}

// Notes the key window at launch and ends the run.
class NibMainDelegate : public NSObject {
    OBJC_CLASS(NibMainDelegate, NSObject)
public:
    OBJC_METHOD(void, applicationDidFinishLaunching, "applicationDidFinishLaunching:", NSObject*)
};
OBJC_CLASS_IMPLEMENTATION(NibMainDelegate);
// Records the titles of the key and main windows as launching finishes, or "none" for each that is
// absent. Terminate is queued rather than called here, so it runs on the main queue after this
// callback returns.
void NibMainDelegate::applicationDidFinishLaunchingImpl(NSObject*) {
    Ref<NSWindow> key = NSApp()->keyWindow();
    Ref<NSWindow> main = NSApp()->mainWindow();
    launchEvents().push_back("didFinishLaunching, key " + (key ? key->title().UTF8String() : std::string("none")) +
                             ", main " + (main ? main->title().UTF8String() : std::string("none")));
    // Without this queued terminate the run would never end and NSApplicationMain would not
    // return.
    DispatchQueue::main()->async([] { NSApp()->terminate(nullptr); });
}

class NibMainWindowController : public NSWindowController {
    OBJC_CLASS(NibMainWindowController, NSWindowController)
public:
    OBJC_OVERRIDE(void, windowDidLoad)
};
OBJC_CLASS_IMPLEMENTATION(NibMainWindowController);
// The base implementation runs first and the event is logged afterwards; the success test expects
// this entry before didFinishLaunching.
void NibMainWindowController::windowDidLoadImpl() {
    NSWindowController::windowDidLoadImpl();
    launchEvents().push_back("windowDidLoad");
}

// initialController names the scene whose identifier is "main", and the application's delegate
// attribute names the object whose id is "delegate". The window title is what the delegate reads
// back from the key and main windows.
constexpr char kMainStoryboard[] = R"(<storyboard initialController="main">
  <application delegate="delegate">
    <object id="delegate" class="NibMainDelegate"/>
  </application>
  <scene identifier="main">
    <windowController class="NibMainWindowController">
      <window contentRect="0 0 240 160">
        <string key="title" value="Main Window"/>
      </window>
    </windowController>
  </scene>
</storyboard>
)";

class ApplicationMainTest : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        // Clears the list after the base setup, because the static list still holds the previous
        // test's entries.
        launchEvents().clear();
    }
};

TEST_F(ApplicationMainTest, RunsTheMainStoryboardAndAnswersZeroAfterTerminate) {
    TemporaryBundle bundle("Main");
    bundle.write("Main.storyboard", kMainStoryboard);
    const char* argv[] = {"nib-app", "--flag"};
    EXPECT_EQ(0, NSApplicationMain(2, argv));
    EXPECT_EQ((std::vector<std::string>{"windowDidLoad", "didFinishLaunching, key Main Window, main Main Window"}),
              launchEvents());
    EXPECT_TRUE(NSApp()->isTerminated());
    // Both argv entries, the program name included, come back in order as the process arguments.
    EXPECT_EQ((std::vector<NSString>{"nib-app", "--flag"}), NSProcessInfo::processInfo()->arguments());
}

struct FailureCase {
    const char* name;
    const char* infoName;
    // The first character is what decides this; an empty string writes nothing.
    const char* storyboard;  // written as Main.storyboard when not empty
    // A substring that must appear somewhere in the captured stderr, not the whole message.
    const char* said;
};

class ApplicationMainFailure : public HeadlessApplicationTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ApplicationMainFailure, SaysWhyAndAnswersOne) {
    const FailureCase& c = GetParam();
    TemporaryBundle bundle(c.infoName);
    if (*c.storyboard) bundle.write("Main.storyboard", c.storyboard);
    const char* argv[] = {"nib-app"};
    ::testing::internal::CaptureStderr();
    // Stderr is captured only around this call, so only its own message is searched.
    const int status = NSApplicationMain(1, argv);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, status);
    EXPECT_NE(std::string::npos, said.find(c.said)) << said;
    EXPECT_FALSE(NSApp()->isTerminated()) << "the application never ran";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationMainFailure,
    ::testing::Values(FailureCase{"noStoryboardNamed", "", "", "nib-app: no main storyboard"},
                      FailureCase{"storyboardMissing", "Main", "", "nib-app: no main storyboard"},
                      FailureCase{"unknownClass", "Main",
                                  "<storyboard initialController=\"main\">\n"
                                  "  <scene identifier=\"main\">\n"
                                  "    <windowController class=\"NibNoSuchController\"/>\n"
                                  "  </scene>\n"
                                  "</storyboard>\n",
                                  "Main.storyboard:3: <windowController class=\"NibNoSuchController\">: no class named"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
