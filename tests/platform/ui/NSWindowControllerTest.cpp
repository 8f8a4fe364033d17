/*
 * Tests a window controller loaded from a storyboard in a temporary bundle. NibShownController
 * counts windowDidLoad calls and records whether its window was visible at that moment.
 * initialController writes a storyboard whose initial scene is that controller, with an inline
 * content view controller, and returns the controller it creates. The tests check that showWindow
 * loads the window once before showing it, that the inline controller supplies the window's
 * content, and that a controller handed a window directly skips loading.
 */
#include <gtest/gtest.h>

#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSViewController.h"
#include "platform/ui/NSWindowController.h"
#include "tests/support/TemporaryBundle.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// Notes, at windowDidLoad, whether its window was on screen then.
class NibShownController : public NSWindowController {
    OBJC_CLASS(NibShownController, NSWindowController)
public:
    using NSWindowController::NSWindowController;
    OBJC_OVERRIDE(void, windowDidLoad)
    int loads = 0;
    bool visibleAtLoad = false;
};
OBJC_CLASS_IMPLEMENTATION(NibShownController);
// The base implementation runs first. The visibility is read at load time, so it shows whether
// loading came before showing.
void NibShownController::windowDidLoadImpl() {
    NSWindowController::windowDidLoadImpl();
    ++loads;
    visibleAtLoad = window()->isVisible();
}

// The initial scene holds a NibShownController whose window starts at (40, 40), 200 × 120. Its
// inline view controller becomes the window's content.
constexpr char kWindowStoryboard[] = R"(<storyboard initialController="main">
  <scene identifier="main">
    <windowController class="NibShownController">
      <window contentRect="40 40 200 120">
        <view class="NSView" frame="0 0 200 120"/>
      </window>
      <viewController>
        <view frame="0 0 200 120"/>
      </viewController>
    </windowController>
  </scene>
</storyboard>
)";

class WindowControllerTest : public HeadlessApplicationTest {
protected:
    // Writes the storyboard and instantiates its initial controller. If the storyboard or the
    // controller is missing, or of the wrong class, it records a failure and returns null, so
    // callers must check the result.
    Ref<NibShownController> initialController() {
        bundle.write("Shown.storyboard", kWindowStoryboard);
        // A null bundle makes the storyboard lookup use the default bundle, which the test
        // fixture's bundle serves.
        Ref<NSStoryboard> storyboard = NSStoryboard::storyboardWithName("Shown", nullptr);
        Ref<NSObject> initial = storyboard ? storyboard->instantiateInitialController() : nullptr;
        EXPECT_TRUE(initial && initial->isKindOfClass(NibShownController::staticClass()));
        return initial ? static_cast<NibShownController*>(initial.get()) : nullptr;
    }
    TemporaryBundle bundle;
};

TEST_F(WindowControllerTest, ShowWindowLoadsTheWindowOnceBeforeShowingItKeyAndMain) {
    Ref<NibShownController> controller = initialController();
    ASSERT_TRUE(controller);
    // Instantiating from the storyboard does not load the window; showWindow does.
    EXPECT_EQ(0, controller->loads);
    controller->showWindow(nullptr);
    drain();
    NSWindow* window = controller->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(1, controller->loads);
    // The window was still hidden when windowDidLoad ran, then shown and made both key and main.
    EXPECT_FALSE(controller->visibleAtLoad);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window, NSApp()->keyWindow());
    EXPECT_EQ(window, NSApp()->mainWindow());

    controller->close();
    EXPECT_FALSE(window->isVisible());
    // Closing hides the window but does not unload it, so showing it again would not reload.
    EXPECT_EQ(1, controller->loads);
}

TEST_F(WindowControllerTest, TheInlineContentViewControllerIsTheWindowsContent) {
    Ref<NibShownController> controller = initialController();
    ASSERT_TRUE(controller);
    NSResponder* content = controller->contentViewController();
    ASSERT_TRUE(content && content->isKindOfClass(NSViewController::staticClass()));
    // The inline view controller's view is the window's content view.
    EXPECT_EQ(static_cast<NSViewController*>(content)->view(), controller->window()->contentView());

    auto replacement = make<NSViewController>();
    replacement->setView(make<NSView>());
    controller->setContentViewController(replacement);
    // Setting the content controller through the window controller reaches the window's own
    // content controller.
    EXPECT_EQ(static_cast<NSResponder*>(replacement.get()), controller->window()->contentViewController());
}

TEST_F(WindowControllerTest, AControllerMadeWithAWindowHasItWithoutWindowDidLoad) {
    auto window = make<NSWindow>(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskTitled, NSBackingStoreBuffered, false);
    // The window is handed in at construction, so it counts as loaded and windowDidLoad never
    // runs. No storyboard is attached.
    auto controller = make<NibShownController>(window);
    EXPECT_TRUE(controller->isWindowLoaded());
    EXPECT_EQ(window.get(), controller->window());
    EXPECT_EQ(0, controller->loads);
    EXPECT_FALSE(controller->storyboard());
}

}  // namespace
