/*
 * Runs the headless application with a delegate that records its callbacks and a view that answers
 * an action. The tests check the run and terminate cycle, the quit shortcut, dispatch of
 * nil-target actions along the responder chain, and the layout direction chosen from a language
 * string. AppDelegate appends one string per callback, so the order of calls can be compared.
 * ActionView stores the sender it was given and accepts first responder, so a window can focus it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

class AppDelegate : public NSObject {
    OBJC_CLASS(AppDelegate, NSObject)
public:
    OBJC_METHOD(void, applicationDidFinishLaunching, "applicationDidFinishLaunching:", NSObject*)
    OBJC_METHOD(void, applicationWillTerminate, "applicationWillTerminate:", NSObject*)
    OBJC_METHOD(void, delegateAction, "delegateAction:", NSObject*)
    std::vector<std::string> calls;
};
OBJC_CLASS_IMPLEMENTATION(AppDelegate);
void AppDelegate::applicationDidFinishLaunchingImpl(NSObject*) { calls.push_back("didFinishLaunching"); }
void AppDelegate::applicationWillTerminateImpl(NSObject*) { calls.push_back("willTerminate"); }
void AppDelegate::delegateActionImpl(NSObject*) { calls.push_back("delegateAction"); }

// A view that answers an action, for the responder chain.
class ActionView : public NSView {
    OBJC_CLASS(ActionView, NSView)
public:
    using NSView::NSView;
    OBJC_METHOD(void, viewAction, "viewAction:", NSObject*)
    OBJC_OVERRIDE(bool, acceptsFirstResponder)
    NSObject* sender = nullptr;
};
OBJC_CLASS_IMPLEMENTATION(ActionView);
void ActionView::viewActionImpl(NSObject* s) { sender = s; }
// Without this, makeFirstResponder would refuse the view and the action could never reach it
// through the chain.
bool ActionView::acceptsFirstResponderImpl() { return true; }

class Application : public HeadlessApplicationTest {};

TEST_F(Application, RunTellsTheDelegateAndTerminateEndsTheRun) {
    auto delegate = make<AppDelegate>();
    NSApp()->setDelegate(delegate);
    // The terminate block is queued before run starts, so it executes from inside the run loop.
    // run returns only after it, and the delegate sees launching and then termination.
    DispatchQueue::main()->async([] { NSApp()->terminate(nullptr); });
    NSApp()->run();
    EXPECT_TRUE(NSApp()->isTerminated());
    EXPECT_FALSE(NSApp()->isRunning());
    EXPECT_EQ((std::vector<std::string>{"didFinishLaunching", "willTerminate"}), delegate->calls);
}

TEST_F(Application, ControlQQuits) {
    auto delegate = make<AppDelegate>();
    NSApp()->setDelegate(delegate);
    auto window = makeWindow(NSMakeRect(0, 0, 100, 100));
    // run is never called here, so the quit records only willTerminate and no launch.
    events.keyDown(window, "q", 12, kHostModifierControl);
    drain();
    EXPECT_TRUE(NSApp()->isTerminated());
    EXPECT_EQ(std::vector<std::string>{"willTerminate"}, delegate->calls);
}

TEST_F(Application, NilTargetActionsWalkTheKeyWindowsChainThenTheDelegate) {
    auto delegate = make<AppDelegate>();
    NSApp()->setDelegate(delegate);
    auto window = makeWindow(NSMakeRect(0, 0, 100, 100));
    auto view = make<ActionView>(NSMakeRect(0, 0, 50, 50));
    window->contentView()->addSubview(view);
    auto sender = make<NSObject>();

    // With a nil target, the action goes to the first responder and up its chain. Until the view
    // is first responder, nothing in that chain answers viewAction:.
    EXPECT_FALSE(NSApp()->sendAction(sel_registerName("viewAction:"), nullptr, sender)) << "not first responder yet";
    ASSERT_TRUE(window->makeFirstResponder(view));
    EXPECT_TRUE(NSApp()->sendAction(sel_registerName("viewAction:"), nullptr, sender));
    EXPECT_EQ(sender.get(), view->sender);
    // After the key window's chain, the application delegate is tried, so an action that only the
    // delegate implements still lands.
    EXPECT_TRUE(NSApp()->sendAction(sel_registerName("delegateAction:"), nullptr, sender));
    EXPECT_EQ(std::vector<std::string>{"delegateAction"}, delegate->calls);
    EXPECT_FALSE(NSApp()->sendAction(sel_registerName("nobodyAnswers:"), nullptr, sender));
    // An explicit target is not searched past: the delegate lacks viewAction:, so the send fails
    // even though the view would answer it.
    EXPECT_FALSE(NSApp()->sendAction(sel_registerName("viewAction:"), delegate, sender)) << "an explicit target must answer";
}

struct DirectionCase {
    const char* language;
    NSUserInterfaceLayoutDirection expected;
};

class LayoutDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(LayoutDirection, FollowsTheLanguage) {
    EXPECT_EQ(GetParam().expected, NSApplication::layoutDirectionForLanguage(GetParam().language));
}

// Arabic, Hebrew, Persian and Urdu codes give right-to-left whether a region or encoding follows,
// with an underscore or a hyphen. "arn" shows that a matching prefix is not enough, and an empty
// string falls back to left-to-right.
INSTANTIATE_TEST_SUITE_P(Table, LayoutDirection,
                         ::testing::Values(DirectionCase{"en_US.UTF-8", NSUserInterfaceLayoutDirectionLeftToRight},
                                           DirectionCase{"ar_EG.UTF-8", NSUserInterfaceLayoutDirectionRightToLeft},
                                           DirectionCase{"he", NSUserInterfaceLayoutDirectionRightToLeft},
                                           DirectionCase{"fa_IR", NSUserInterfaceLayoutDirectionRightToLeft},
                                           DirectionCase{"ur-PK", NSUserInterfaceLayoutDirectionRightToLeft},
                                           DirectionCase{"zh_CN", NSUserInterfaceLayoutDirectionLeftToRight},
                                           DirectionCase{"arn", NSUserInterfaceLayoutDirectionLeftToRight},
                                           DirectionCase{"", NSUserInterfaceLayoutDirectionLeftToRight}));

}  // namespace
