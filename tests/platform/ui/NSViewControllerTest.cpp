/*
 * Tests view controllers that load their views from interface files in a temporary bundle, and the
 * appearance calls they get from windows. NibAlert is owned by the file alertFile writes: loading
 * sets its messageLabel and confirmButton outlets, wires the button's action to confirm: on the
 * owner, and then calls awakeFromNib and viewDidLoad. NibTracked makes its view in code, logs the
 * will/did appear and disappear calls into calls, and sets *destroyed when deleted. Together they
 * check when the view loads, which file is chosen, when appearance calls arrive, and who keeps the
 * controller and its view tree alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/InterfaceFileError.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"
#include "tests/support/TemporaryBundle.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// A controller whose view comes from its own interface file.
class NibAlert : public NSViewController {
    OBJC_CLASS(NibAlert, NSViewController)
public:
    NibAlert() = default;
    // Takes an explicit file name and bundle in place of the default from the class name.
    NibAlert(NSString nibName, NSBundle* bundle) : NSViewController(std::move(nibName), bundle) {}
    // Outlets are weak, so the loaded view tree, not the controller, keeps the label and button
    // alive.
    OBJC_PROPERTY(Weak<NSTextField>, messageLabel, setMessageLabel)
    OBJC_PROPERTY(Weak<NSButton>, confirmButton, setConfirmButton)
    OBJC_METHOD(void, confirm, "confirm:", NSObject*)
    OBJC_OVERRIDE(void, viewDidLoad)
    OBJC_OVERRIDE(void, awakeFromNib)

    int viewDidLoadCount = 0;
    // Set in awakeFromNib, so the test can tell whether the outlets were already connected then.
    bool outletsAtAwake = false;
};
OBJC_CLASS_IMPLEMENTATION(NibAlert);
void NibAlert::confirmImpl(NSObject*) {}
// The base implementation runs first, then the count rises; the count shows viewDidLoad runs once
// per load.
void NibAlert::viewDidLoadImpl() {
    NSViewController::viewDidLoadImpl();
    ++viewDidLoadCount;
}
// True only if both outlets are connected by the time the owner wakes.
void NibAlert::awakeFromNibImpl() { outletsAtAwake = messageLabel() && confirmButton(); }

// A controller with no interface file of its own.
class NibBare : public NSViewController {
    OBJC_CLASS(NibBare, NSViewController)
};
OBJC_CLASS_IMPLEMENTATION(NibBare);

// Logs the appearance calls it gets and says when it goes.
class NibTracked : public NSViewController {
    OBJC_CLASS(NibTracked, NSViewController)
public:
    // The view is set at construction, so the controller never looks for an interface file.
    NibTracked() { setView(make<NSView>(NSMakeRect(0, 0, 50, 50))); }
    ~NibTracked() override {
        // Tells the test, through the flag it points at, that the controller has been deleted.
        if (destroyed) *destroyed = true;
    }
    OBJC_OVERRIDE(void, viewWillAppear)
    OBJC_OVERRIDE(void, viewDidAppear)
    OBJC_OVERRIDE(void, viewWillDisappear)
    OBJC_OVERRIDE(void, viewDidDisappear)

    std::vector<std::string> calls;
    // Null unless a test wants to know when the controller is deleted.
    bool* destroyed = nullptr;
};
OBJC_CLASS_IMPLEMENTATION(NibTracked);
void NibTracked::viewWillAppearImpl() { calls.push_back("willAppear"); }
void NibTracked::viewDidAppearImpl() { calls.push_back("didAppear"); }
void NibTracked::viewWillDisappearImpl() { calls.push_back("willDisappear"); }
void NibTracked::viewDidDisappearImpl() { calls.push_back("didDisappear"); }

// Builds an interface whose owner is a NibAlert: a 300 × 120 root view holding a label and a
// button. The message is spliced into the label's stringValue, the outlets point at the two
// subviews, and the button's confirm: action targets the owner.
std::string alertFile(const std::string& message) {
    return R"(<interface>
  <owner class="NibAlert">
    <view id="root" frame="0 0 300 120">
      <subviews>
        <view id="message" class="NSTextField" frame="20 70 260 24">
          <string key="stringValue" value=")" +
           message + R"("/>
        </view>
        <view id="confirm" class="NSButton" frame="200 20 80 32">
          <action selector="confirm:" target="owner"/>
        </view>
      </subviews>
    </view>
    <outlet property="messageLabel" destination="message"/>
    <outlet property="confirmButton" destination="confirm"/>
  </owner>
</interface>
)";
}

using Calls = std::vector<std::string>;
// The calls expected when a controller's view comes on screen; kDisappear is the pair expected
// when it leaves.
const Calls kAppear{"willAppear", "didAppear"};
const Calls kDisappear{"willDisappear", "didDisappear"};

class ViewControllerTest : public HeadlessApplicationTest {
protected:
    // A fresh bundle for each test. Files written here are where controllers and storyboards look
    // by default.
    TemporaryBundle bundle;
};

TEST_F(ViewControllerTest, APlainControllerLoadsTheInterfaceFileNamedAfterItsClassLazilyAndOnce) {
    bundle.write("NibAlert.interface", alertFile("Sure?"));
    auto alert = make<NibAlert>();
    // With no name given, the nib name is the class name, and nothing loads until view() is
    // called.
    EXPECT_EQ(NSString("NibAlert"), alert->nibName());
    EXPECT_FALSE(alert->isViewLoaded());
    EXPECT_FALSE(alert->messageLabel());
    EXPECT_EQ(0, alert->viewDidLoadCount);

    NSView* view = alert->view();
    ASSERT_TRUE(view);
    EXPECT_TRUE(alert->isViewLoaded());
    EXPECT_EQ(NSMakeRect(0, 0, 300, 120), view->frame());
    EXPECT_EQ(1, alert->viewDidLoadCount);
    // The check is made inside awakeFromNib, so it proves outlets are connected before the owner
    // wakes.
    EXPECT_TRUE(alert->outletsAtAwake) << "the owner wakes after its outlets are set";
    ASSERT_TRUE(alert->messageLabel());
    EXPECT_EQ(NSString("Sure?"), alert->messageLabel()->stringValue());
    ASSERT_TRUE(alert->confirmButton());
    // The button's target is the owner itself and its action is the confirm: selector from the
    // file.
    EXPECT_EQ(static_cast<NSObject*>(alert.get()), alert->confirmButton()->target().get());
    EXPECT_EQ(sel_registerName("confirm:"), alert->confirmButton()->action());

    // A second view() call returns the same view and does not load the file again.
    EXPECT_EQ(view, alert->view());
    EXPECT_EQ(1, alert->viewDidLoadCount);
}

TEST_F(ViewControllerTest, ANibNameChoosesAnotherFile) {
    bundle.write("NibAlert.interface", alertFile("Sure?"));
    bundle.write("Other.interface", alertFile("Other"));
    // The explicit name wins over the class name even though NibAlert.interface also exists.
    auto alert = make<NibAlert>("Other", bundle.bundle());
    EXPECT_EQ(NSString("Other"), alert->nibName());
    EXPECT_EQ(bundle.bundle(), alert->nibBundle());
    alert->view();
    ASSERT_TRUE(alert->messageLabel());
    EXPECT_EQ(NSString("Other"), alert->messageLabel()->stringValue());
}

TEST_F(ViewControllerTest, WithoutAnyViewToLoadTheControllerSaysWhichFileIsMissing) {
    auto bare = make<NibBare>();
    // NibBare has no name of its own, and no NibBare.interface was written.
    EXPECT_TRUE(bare->nibName().isEmpty());
    try {
        bare->view();
        FAIL() << "a view appeared from nowhere";
    } catch (const InterfaceFileError& error) {
        // The error names the file that was looked for: the class name plus ".interface" in the
        // bundle's resources.
        EXPECT_EQ(bundle.resources() + "/NibBare.interface", error.file());
    }
    // A failed load leaves the view unloaded, so a later view() call tries again.
    EXPECT_FALSE(bare->isViewLoaded());
}

TEST_F(ViewControllerTest, TheContentOfAVisibleWindowAppearsOnce) {
    Ref<NSWindow> window = makeWindow(NSMakeRect(0, 0, 200, 100));
    auto controller = make<NibTracked>();
    window->setContentViewController(controller);
    // The window from makeWindow is already on screen, so setting the content controller sends the
    // appear pair at once.
    EXPECT_EQ(kAppear, controller->calls);
    window->makeKeyAndOrderFront(nullptr);
    drain();
    // Bringing an already visible window forward sends no second pair.
    EXPECT_EQ(kAppear, controller->calls) << "already on screen";
}

TEST_F(ViewControllerTest, TheContentOfAHiddenWindowAppearsWhenTheWindowComesOnScreen) {
    auto window = make<NSWindow>(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled, NSBackingStoreBuffered, false);
    auto controller = make<NibTracked>();
    window->setContentViewController(controller);
    // The window is not on screen yet, so nothing appears until orderFront; orderOut then sends
    // the disappear pair.
    EXPECT_EQ(Calls{}, controller->calls);
    window->orderFront(nullptr);
    EXPECT_EQ(kAppear, controller->calls);
    controller->calls.clear();
    window->orderOut(nullptr);
    EXPECT_EQ(kDisappear, controller->calls);
}

TEST_F(ViewControllerTest, ASheetsContentAppearsWhenTheSheetBegins) {
    Ref<NSWindow> parent = makeWindow(NSMakeRect(0, 0, 300, 200));
    auto sheet = make<NSWindow>(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled, NSBackingStoreBuffered, false);
    auto controller = make<NibTracked>();
    sheet->setContentViewController(controller);
    parent->beginSheet(sheet, nullptr);
    drain();
    // The sheet's content appears once the sheet is begun and the loop has run.
    EXPECT_EQ(kAppear, controller->calls);
}

TEST_F(ViewControllerTest, ReplacingTheContentViewControllerReleasesTheOldOne) {
    Ref<NSWindow> window = makeWindow(NSMakeRect(0, 0, 200, 100));
    bool destroyed = false;
    Calls calls;
    {
        auto old = make<NibTracked>();
        old->destroyed = &destroyed;
        window->setContentViewController(old);
        // Clears the appear pair, so only the calls caused by the replacement are kept.
        old->calls.clear();
        auto next = make<NibTracked>();
        window->setContentViewController(next);
        // Copied out while the old controller still exists, because its log goes away with it.
        calls = old->calls;
        EXPECT_EQ(next->view(), window->contentView());
    }
    EXPECT_EQ(kDisappear, calls);
    EXPECT_TRUE(destroyed) << "the window held the only reference";
}

TEST_F(ViewControllerTest, AReleasedControllerTakesItsViewTreeAlongUnlessAWindowShowsIt) {
    bundle.write("NibAlert.interface", alertFile("Sure?"));
    auto alert = make<NibAlert>();
    Weak<NSView> view = alert->view();
    Weak<NSTextField> label = alert->messageLabel();
    // Dropping the last reference to the controller takes its whole loaded view tree with it, the
    // outlet's label included.
    alert = nullptr;
    EXPECT_FALSE(view.lock());
    EXPECT_FALSE(label.lock());

    Ref<NSWindow> window = makeWindow(NSMakeRect(0, 0, 300, 200));
    alert = make<NibAlert>();
    // Once a window's content view holds the loaded view, releasing the controller leaves that
    // view alive.
    window->contentView()->addSubview(alert->view());
    view = alert->view();
    alert = nullptr;
    EXPECT_TRUE(view.lock());
}

}  // namespace
