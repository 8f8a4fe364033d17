/*
 * Tests the window layer of the headless application: frame geometry against the host's top-down
 * coordinates, key and main status and stacking, closing through a delegate, content view
 * controllers, child windows, sheets and dragging. Each test starts from the fixture's titled
 * parent window and drives it through the EventGenerator held as events. Checks look at both the
 * window objects and the headless backend's own record: host frames, stacking order, focus, drags
 * and pixels. Injected input reaches views only after drain(), so checks on delivered events
 * follow one.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSProcessInfo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/NSScreen.h"
#include "tests/platform/ui/UITestViews.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

using Calls = std::vector<std::string>;

// Fixture for every test here, the parameterised suites included: a titled window is made before
// each test.
class Windows : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        // The rectangle is the content area; the frame adds the title bar on top and keeps the
        // origin at (200, 200).
        parent = makeWindow(NSMakeRect(200, 200, 400, 300));
    }
    // Borderless and made at the origin, because beginSheet decides where a sheet appears.
    Ref<NSWindow> makeSheet(NSSize size) {
        return make<NSWindow>(NSRect{CGPointZero, size}, NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
    }
    // Made first in each test, so it is key and main until another window is made.
    Ref<NSWindow> parent;
};

// ---- geometry ----------------------------------------------------------------------------------

TEST_F(Windows, TitledFramesHoldATitleBarAboveTheContent) {
    EXPECT_EQ(NSMakeRect(200, 200, 400, 300 + NSWindow::titleBarHeight), parent->frame());
    EXPECT_EQ(NSMakeRect(0, 0, 400, 300), parent->contentView()->frame());
    EXPECT_EQ(NSViewWidthSizable | NSViewHeightSizable, parent->contentView()->autoresizingMask());
    parent->setContentSize(NSMakeSize(500, 100));
    // The top edge stays fixed, so the origin moves: 200 + 300 + titleBarHeight equals 400 + 100 +
    // titleBarHeight.
    EXPECT_EQ(NSMakeRect(200, 400, 500, 100 + NSWindow::titleBarHeight), parent->frame()) << "the top-left stays";
    EXPECT_EQ(NSMakeRect(0, 0, 500, 100), parent->contentView()->frame());

    // The host sees the same rectangle from the top of the screen (900 points high).
    const HeadlessWindow* host = hostWindow(*backend, parent);
    ASSERT_TRUE(host);
    // The host counts y down from the top of the 900-point screen. The frame's top at 400 + 128
    // becomes 900 − 528 = 372, where 128 is the 100-point content plus the title bar.
    EXPECT_EQ(CGRectMake(200, 900 - 400 - 128, 500, 128), host->frame);
    auto borderless = make<NSWindow>(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
    EXPECT_EQ(NSMakeRect(0, 0, 50, 50), borderless->frame());
    // The borderless window refuses key status, while the titled parent accepts it.
    EXPECT_FALSE(borderless->canBecomeKeyWindow());
    EXPECT_TRUE(parent->canBecomeKeyWindow());
}

TEST_F(Windows, TheScreenIsTheBackendsWithItsBarTakenOff) {
    ASSERT_TRUE(NSScreen::mainScreen());
    // The visible frame loses 25 points at the top, taken by the bar.
    EXPECT_EQ(NSMakeRect(0, 0, 1440, 900), NSScreen::mainScreen()->frame());
    EXPECT_EQ(NSMakeRect(0, 0, 1440, 875), NSScreen::mainScreen()->visibleFrame());
    EXPECT_EQ(1, NSScreen::mainScreen()->backingScaleFactor());
    EXPECT_EQ(NSScreen::mainScreen()->frame(), parent->screen()->frame());
    // With no screens from the backend there is no main screen.
    backend->setScreens({});
    EXPECT_FALSE(NSScreen::mainScreen());
}

// ---- key, main and order ---------------------------------------------------------------------

TEST_F(Windows, KeyAndMainFollowTheWindowsOnScreen) {
    EXPECT_TRUE(parent->isKeyWindow());
    EXPECT_TRUE(parent->isMainWindow());
    // A newly made window comes to the front and takes key from the parent.
    auto second = makeWindow(NSMakeRect(0, 0, 100, 100));
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_FALSE(parent->isKeyWindow());
    // stackingOrder lists host windows from front to back.
    EXPECT_EQ((std::vector<BackendWindowId>{BackendWindowId(second->windowNumber()), BackendWindowId(parent->windowNumber())}),
              backend->stackingOrder());
    EXPECT_EQ(BackendWindowId(second->windowNumber()), backend->focusedWindow());
    // orderOut hides the host window without destroying it, and key passes to the window now in
    // front.
    second->orderOut(nullptr);
    EXPECT_TRUE(parent->isKeyWindow()) << "the next window takes key";
    EXPECT_FALSE(hostWindow(*backend, second)->visible);
    const auto windows = NSApp()->windows();
    const auto parentAt = std::find(windows.begin(), windows.end(), parent);
    const auto secondAt = std::find(windows.begin(), windows.end(), second);
    ASSERT_NE(windows.end(), secondAt);
    // NSApp()->windows() keeps the order of creation, whatever the stacking.
    EXPECT_LT(parentAt, secondAt) << "windows are listed in the order they were made";
}

// Counts the delegate calls it receives, and refuses to close until allow is set.
class CloseDelegate : public NSObject {
    OBJC_CLASS(CloseDelegate, NSObject)
public:
    OBJC_METHOD(bool, windowShouldClose, "windowShouldClose:", NSObject*)
    OBJC_METHOD(void, windowWillClose, "windowWillClose:", NSObject*)
    bool allow = false;
    int asked = 0;
    int willClose = 0;
};
OBJC_CLASS_IMPLEMENTATION(CloseDelegate);
// Counts the question before answering it, so a refused close is still recorded.
bool CloseDelegate::windowShouldCloseImpl(NSObject*) {
    ++asked;
    return allow;
}
void CloseDelegate::windowWillCloseImpl(NSObject*) { ++willClose; }

TEST_F(Windows, ClosingAsksTheDelegateAndLetsTheWindowGo) {
    auto delegate = make<CloseDelegate>();
    // Weak, so the test can tell whether the window outlives its last strong Ref.
    Weak<NSWindow> weak;
    {
        auto window = makeWindow(NSMakeRect(0, 0, 100, 100));
        weak = window;
        window->setDelegate(delegate);
        // A close request from the host goes to the delegate, which still refuses because allow
        // starts false.
        events.closeRequest(window);
        drain();
        EXPECT_EQ(1, delegate->asked);
        EXPECT_TRUE(window->isVisible()) << "the delegate refused";
        delegate->allow = true;
        // performClose asks again; allowed this time, it calls windowWillClose: and hides the
        // window.
        window->performClose(nullptr);
        EXPECT_EQ(1, delegate->willClose);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(hostWindow(*backend, window)) << "the host window is gone";
    }
    // Once the scoped Ref is gone, nothing else keeps the closed window alive.
    EXPECT_FALSE(weak.lock()) << "nobody keeps a closed window";
    EXPECT_TRUE(parent->isKeyWindow());
}

// A controller whose view is made on first use, counting the controllers alive.
class TestViewController : public NSResponder {
    OBJC_CLASS(TestViewController, NSResponder)
public:
    // The constructor and destructor keep alive equal to the number of live instances.
    TestViewController() { ++alive; }
    ~TestViewController() override { --alive; }
    OBJC_METHOD(NSView*, view, "view")
    static inline int alive = 0;

private:
    // Made by the first view() call and kept, so every later call returns the same view.
    Ref<NSView> view_;
};
OBJC_CLASS_IMPLEMENTATION(TestViewController);
NSView* TestViewController::viewImpl() {
    if (!view_) view_ = make<NSView>(NSMakeRect(0, 0, 10, 10));
    return view_.get();
}

TEST_F(Windows, ReplacingTheContentViewControllerReleasesTheOldOne) {
    {
        // The scope ends the test's own Ref, so only the window can keep first alive.
        auto first = make<TestViewController>();
        parent->setContentViewController(first);
        EXPECT_EQ(first->view(), parent->contentView());
        EXPECT_EQ(NSMakeRect(0, 0, 400, 300), first->view()->frame()) << "the view fills the content area";
        // Responder chain: the view leads to the controller, and the controller to the window.
        EXPECT_EQ(first.get(), first->view()->nextResponder().get());
        EXPECT_EQ(parent.get(), first->nextResponder().get());
    }
    EXPECT_EQ(1, TestViewController::alive) << "the window keeps its controller";
    parent->setContentViewController(make<TestViewController>());
    // Counting the new controller and destroying the old one leaves the count at 1.
    EXPECT_EQ(1, TestViewController::alive) << "the replaced controller is released";
    // A plain NSResponder is refused with std::invalid_argument.
    EXPECT_THROW(parent->setContentViewController(make<NSResponder>()), std::invalid_argument);
}

// ---- child windows -------------------------------------------------------------------------------

TEST_F(Windows, ChildWindowsMoveWithTheirParentAndStayAboveIt) {
    auto child = make<NSWindow>(NSMakeRect(250, 250, 50, 20), NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
    // Adding a child to a visible parent shows the child and gives its host window the child role.
    parent->addChildWindow(child, NSWindowAbove);
    EXPECT_TRUE(child->isVisible()) << "a child of a visible window shows with it";
    EXPECT_EQ(parent, child->parentWindow());
    ASSERT_EQ(1u, parent->childWindows().size());
    EXPECT_EQ(BackendWindowRole::child, hostWindow(*backend, child)->spec.role);

    parent->setFrameOrigin(NSMakePoint(300, 180));
    // The child keeps its offset: the parent moved by (+100, −20), so the child goes from (250,
    // 250) to (350, 230).
    EXPECT_EQ(NSMakeRect(350, 230, 50, 20), child->frame());
    auto other = makeWindow(NSMakeRect(0, 0, 100, 100));
    // Bringing the parent forward after other was made also brings the child, which stays directly
    // above it.
    parent->makeKeyAndOrderFront(nullptr);
    const auto& order = backend->stackingOrder();
    ASSERT_EQ(3u, order.size());
    EXPECT_EQ(BackendWindowId(child->windowNumber()), order[0]);
    EXPECT_EQ(BackendWindowId(parent->windowNumber()), order[1]);

    // Once removed, the child stops following: moving the parent leaves it at (350, 230).
    parent->removeChildWindow(child);
    parent->setFrameOrigin(NSMakePoint(0, 0));
    EXPECT_EQ(NSMakeRect(350, 230, 50, 20), child->frame());
    EXPECT_FALSE(child->parentWindow());
}

// ---- sheets -------------------------------------------------------------------------------------

TEST_F(Windows, SheetsAttachBelowTheTitleBarAndTakeTheParentsInput) {
    // Fills the whole content area, so any content click that gets delivered lands on it.
    auto button = make<RecordingView>(NSMakeRect(0, 0, 400, 300));
    parent->contentView()->addSubview(button);
    auto sheet = makeSheet(NSMakeSize(200, 100));
    parent->beginSheet(sheet, nullptr);
    // The parent spans x 200…600 and its content top is 200 + 300 = 500. A 200 × 100 sheet
    // therefore sits at x 200 + (400 − 200) / 2 = 300 and y 500 − 100 = 400.
    EXPECT_EQ(NSMakeRect(300, 400, 200, 100), sheet->frame()) << "centred, its top at the content's top";
    EXPECT_EQ(parent, sheet->sheetParent());
    EXPECT_EQ(sheet.get(), parent->attachedSheet());
    EXPECT_TRUE(sheet->isVisible());
    // A sheet gets no host window of its own; the parent's host draws it and receives its events.
    EXPECT_FALSE(hostWindow(*backend, sheet)) << "the parent's host shows the sheet";
    auto inSheet = make<RecordingView>(NSMakeRect(0, 0, 200, 100));
    sheet->contentView()->addSubview(inSheet);

    // (10, 10) lies outside the sheet, which covers parent base x 100…300 and y 200…300.
    events.mouseDown(parent, NSMakePoint(10, 10));
    events.mouseUp(parent, NSMakePoint(10, 10));
    drain();
    EXPECT_TRUE(button->calls.empty()) << "the parent takes no input while the sheet is shown";
    EXPECT_TRUE(inSheet->calls.empty()) << "a click beside the sheet reaches nobody";
    // Parent base (150, 250) is the sheet's (50, 50): the parent's frame starts at (200, 200), the sheet's at (300, 400).
    events.mouseDown(parent, NSMakePoint(150, 250));
    events.mouseUp(parent, NSMakePoint(150, 250));
    drain();
    EXPECT_EQ((Calls{"mouseDown", "mouseUp"}), inSheet->calls) << "the parent's input inside the sheet is the sheet's";
    // While a sheet is shown, the parent cannot be dragged from its content.
    EXPECT_FALSE(parent->isMovableAtPoint(NSMakePoint(10, 10)));

    parent->setFrameOrigin(NSMakePoint(100, 100));
    // The sheet moves with the parent to x 100 + 100 = 200 and y 100 + 300 − 100 = 300.
    EXPECT_EQ(NSMakeRect(200, 300, 200, 100), sheet->frame()) << "the sheet stays attached";

    parent->endSheet(sheet);
    drain();
    EXPECT_FALSE(parent->attachedSheet());
    EXPECT_FALSE(sheet->sheetParent());
    EXPECT_FALSE(sheet->isVisible());
    events.mouseDown(parent, NSMakePoint(10, 10));
    events.mouseUp(parent, NSMakePoint(10, 10));
    drain();
    // Only the click made after the sheet ended reached the button.
    EXPECT_EQ((Calls{"mouseDown", "mouseUp"}), button->calls);
}

// One row of the ending table: whether endSheet gets a code, that code, and what the handler must
// receive.
struct SheetEnding {
    const char* name;
    bool withCode;
    NSModalResponse code;
    NSModalResponse expected;
};

class SheetCodes : public Windows, public ::testing::WithParamInterface<SheetEnding> {};

TEST_P(SheetCodes, TheHandlerGetsTheCodeOnTheMainQueue) {
    const SheetEnding& c = GetParam();
    auto sheet = makeSheet(NSMakeSize(100, 50));
    std::vector<NSModalResponse> codes;
    // The parent has no sheet, so this one attaches at once; the handler records every code it
    // gets.
    parent->beginCriticalSheet(sheet, [&](NSModalResponse code) { codes.push_back(code); });
    if (c.withCode) parent->endSheet(sheet, c.code);
    else parent->endSheet(sheet);
    // The handler is called later, not from inside endSheet; drain runs it.
    EXPECT_TRUE(codes.empty()) << "not while endSheet runs";
    drain();
    EXPECT_EQ(std::vector<NSModalResponse>{c.expected}, codes);
}

// The rows also fix the values the handler sees: OK is 1, Cancel 0, Stop −1000. An end without a
// code delivers Stop.
INSTANTIATE_TEST_SUITE_P(Table, SheetCodes,
                         ::testing::Values(SheetEnding{"ok", true, NSModalResponseOK, 1},
                                           SheetEnding{"cancel", true, NSModalResponseCancel, 0},
                                           SheetEnding{"stop", true, NSModalResponseStop, -1000},
                                           SheetEnding{"plainEnd", false, 0, NSModalResponseStop}),
                         [](const ::testing::TestParamInfo<SheetEnding>& p) { return std::string(p.param.name); });

// An ordinary sheet attaches, a second ordinary one waits, and a critical one attaches on top
// without waiting.
TEST_F(Windows, CriticalSheetsStackWhileOrdinaryOnesWait) {
    auto first = makeSheet(NSMakeSize(200, 100));
    auto critical = makeSheet(NSMakeSize(150, 80));
    auto waiting = makeSheet(NSMakeSize(100, 60));
    std::vector<std::string> ended;
    parent->beginSheet(first, [&](NSModalResponse) { ended.push_back("first"); });
    parent->beginSheet(waiting, [&](NSModalResponse) { ended.push_back("waiting"); });
    parent->beginCriticalSheet(critical, [&](NSModalResponse) { ended.push_back("critical"); });
    // Two sheets are attached, first at the front; the waiting one is not attached yet.
    ASSERT_EQ(2u, parent->sheets().size());
    EXPECT_EQ(first, parent->sheets()[0]);
    EXPECT_EQ(critical.get(), parent->attachedSheet());
    EXPECT_FALSE(waiting->isVisible()) << "an ordinary sheet waits for the attached ones";
    // The parent's input goes to the critical sheet, which is on top.
    EXPECT_EQ(critical.get(), parent->inputWindow()) << "the critical sheet takes the input";
    // Sheets add no host windows, so the parent's host stays in front.
    EXPECT_EQ(BackendWindowId(parent->windowNumber()), backend->stackingOrder().front()) << "shown by the parent's host";

    // Ending the critical sheet uncovers first; the waiting sheet keeps waiting while first is
    // attached.
    parent->endSheet(critical, NSModalResponseOK);
    EXPECT_EQ(first.get(), parent->attachedSheet());
    parent->endSheet(first, NSModalResponseOK);
    EXPECT_EQ(waiting.get(), parent->attachedSheet()) << "the waiting sheet comes once the others ended";
    parent->endSheet(waiting, NSModalResponseOK);
    drain();
    // Handlers run in the order the sheets ended.
    EXPECT_EQ((std::vector<std::string>{"critical", "first", "waiting"}), ended);
    EXPECT_TRUE(parent->sheets().empty());
}

// The parent draws its sheets: dimmed behind them, each at its place over a shadow that follows
// what the sheet draws (a round, borderless sheet with a clear background casts a round shadow).
TEST_F(Windows, TheParentsFrameShowsItsSheetsOverAVeilAndAShadow) {
    // Sets a version below 10.16, where a sheet gets no panel behind it.
    NSProcessInfo::processInfo()->setOperatingSystemVersion(NSOperatingSystemVersion{10, 15, 7});
    parent->setBackgroundColor(NSColor::whiteColor());
    parent->displayIfNeeded();
    // Reads the parent's host pixel, in points from the frame's top-left, unpremultiplied.
    auto pixel = [&](int x, int y) { return CGPixelRGBA::fromPremultipliedARGB(hostPixel(*backend, parent, x, y)); };
    EXPECT_EQ(255, pixel(20, 250).red) << "white before the sheet";

    auto sheet = makeSheet(NSMakeSize(200, 100));
    // Clear and non-opaque, so only the rounded red layer draws and the shadow takes its shape.
    sheet->setOpaque(false);
    sheet->setBackgroundColor(NSColor::clearColor());
    auto disc = make<NSView>(NSMakeRect(0, 0, 200, 100));
    disc->setWantsLayer(true);
    disc->layer()->setBackgroundColor(CGColorCreateSRGB(1, 0, 0, 1));
    // A radius of 40 leaves the pixel one point inside the sheet's top-left corner, (101, 29) on
    // the host, outside the red shape.
    disc->layer()->setCornerRadius(40);
    sheet->contentView()->addSubview(disc);
    parent->beginSheet(sheet, nullptr);
    parent->displayIfNeeded();

    // The sheet spans x 100…300 and, from the frame's top, y 28…128 (below the 28-point title bar).
    EXPECT_EQ((CGPixelRGBA{255, 0, 0, 255}), pixel(200, 78)) << "the sheet's middle";
    // The veil away from the sheet is the reference for the checks below.
    const CGPixelRGBA veiled = pixel(20, 250);
    EXPECT_LT(veiled.red, 240) << "the parent is dimmed behind the sheet";
    EXPECT_GT(veiled.red, 180);
    // Four points below the sheet's bottom edge at y 128, the shadow darkens the veil further.
    EXPECT_LT(pixel(200, 132).red, veiled.red) << "a shadow under the sheet's bottom edge";
    EXPECT_EQ(veiled, pixel(101, 29)) << "the rounded corner lets the parent through";
    EXPECT_LT(pixel(200, 300).red, 240) << "far from the sheet only the veil";
    EXPECT_EQ(veiled, pixel(200, 300));

    parent->endSheet(sheet);
    nextFrame();
    EXPECT_EQ(255, pixel(20, 250).red) << "the veil goes with the sheet";
    // Clears the override on the shared process info, so later tests see the default version.
    NSProcessInfo::processInfo()->setOperatingSystemVersion(std::nullopt);
}

// From 10.16 on a sheet sits on a light panel with round corners, which clip what it draws.
TEST_F(Windows, FromTenSixteenASheetSitsOnAPanelWithRoundCorners) {
    parent->setBackgroundColor(NSColor::whiteColor());
    auto pixel = [&](int x, int y) { return CGPixelRGBA::fromPremultipliedARGB(hostPixel(*backend, parent, x, y)); };
    struct Case {
        NSOperatingSystemVersion version;
        bool panel;
    };
    for (const Case& c : {Case{{10, 15, 7}, false}, Case{{10, 16, 0}, true}, Case{{14, 0, 0}, true}}) {
        // Tags failures with the version as major × 100 + minor: 1015, 1016 or 1400.
        SCOPED_TRACE(c.version.majorVersion * 100 + c.version.minorVersion);
        NSProcessInfo::processInfo()->setOperatingSystemVersion(c.version);
        auto sheet = makeSheet(NSMakeSize(200, 100));
        sheet->setOpaque(false);
        sheet->setBackgroundColor(NSColor::clearColor());
        // At the content view's origin, this 200 × 50 layer fills the sheet's lower half and
        // leaves the upper half clear.
        auto square = make<NSView>(NSMakeRect(0, 0, 200, 50));
        square->setWantsLayer(true);
        square->layer()->setBackgroundColor(CGColorCreateSRGB(1, 0, 0, 1));
        sheet->contentView()->addSubview(square);
        parent->beginSheet(sheet, nullptr);
        parent->displayIfNeeded();
        // The sheet spans x 100…300 and y 28…128 from the frame's top; the red square its lower half.
        const CGPixelRGBA veiled = pixel(20, 250);
        // y 50 lies in the sheet's upper half (28…78). A panel shows red 245 there; without one,
        // the veiled parent shows through.
        EXPECT_EQ(c.panel ? 245 : veiled.red, pixel(200, 50).red) << "above the square: the panel, or the parent";
        EXPECT_EQ((CGPixelRGBA{255, 0, 0, 255}), pixel(200, 100));
        // (101, 127) is one point inside the sheet's bottom-left corner. A rounded panel clips the
        // red there and leaves the veil's high green; without a panel the red square's green is 0.
        EXPECT_EQ(c.panel, pixel(101, 127).green > 100) << "the panel's round corner clips the square";
        parent->endSheet(sheet);
        // Lets the ending finish before the next case makes a new sheet.
        drain();
    }
    NSProcessInfo::processInfo()->setOperatingSystemVersion(std::nullopt);
}

TEST_F(Windows, SheetsOfSheetsStackToTheDeepest) {
    auto sheet = makeSheet(NSMakeSize(200, 100));
    auto inner = makeSheet(NSMakeSize(100, 50));
    parent->beginSheet(sheet, nullptr);
    // inner is attached to the sheet, not to parent.
    sheet->beginSheet(inner, nullptr);
    NSWindow* deepest = parent.get();
    while (NSWindow* next = deepest->attachedSheet()) deepest = next;
    EXPECT_EQ(inner.get(), deepest);
    EXPECT_EQ(inner.get(), parent->inputWindow());
    // hostingWindow passes over the middle sheet, which has no host window, while sheetParent
    // names the direct parent.
    EXPECT_EQ(parent.get(), inner->hostingWindow());
    EXPECT_EQ(sheet, inner->sheetParent());
}

// ---- dragging by the mouse -------------------------------------------------------------------------

struct DragCase {
    const char* name;
    // The value given to setMovableByWindowBackground.
    bool movableByBackground;
    const char* where;  // "moveable", "button", "background", "label", "titleBar", "closeButton"
    // Whether the window must move, with the backend recording exactly one drag.
    bool moves;
};

class WindowDragging : public Windows, public ::testing::WithParamInterface<DragCase> {};

TEST_P(WindowDragging, AMouseDownOnAMovableAreaLetsTheHostDragTheWindow) {
    const DragCase& c = GetParam();
    // The moveable view covers base 0…100, with a RecordingView at 10…30 inside it.
    auto moveable = make<MoveableView>(NSMakeRect(0, 0, 100, 100));
    auto buttonInMoveable = make<RecordingView>(NSMakeRect(10, 10, 20, 20));
    moveable->addSubview(buttonInMoveable);
    auto button = make<RecordingView>(NSMakeRect(200, 0, 50, 50));
    // A plain NSView, the passive label case.
    auto label = make<NSView>(NSMakeRect(300, 0, 50, 50));
    parent->contentView()->addSubview(moveable);
    parent->contentView()->addSubview(button);
    parent->contentView()->addSubview(label);
    parent->setMovableByWindowBackground(c.movableByBackground);

    const std::string where = c.where;
    // Points are in parent base coordinates: content spans y 0…300 and the title bar lies above
    // it. With a movable background the button case uses the standalone button at (210, 10),
    // otherwise the one inside the moveable view. The final default is the title bar point used by
    // the closeButton row.
    const NSPoint start = where == "moveable"     ? NSMakePoint(50, 50)
                          : where == "button"     ? (c.movableByBackground ? NSMakePoint(210, 10) : NSMakePoint(15, 15))
                          : where == "background" ? NSMakePoint(150, 200)
                          : where == "label"      ? NSMakePoint(310, 10)
                          : where == "titleBar"   ? NSMakePoint(150, 310)
                                                  : NSMakePoint(16, 314);
    const NSRect before = parent->frame();
    events.mouseDown(parent, start);
    // The drag and release are offset by (+30, −20), and a moving window's origin shifts by the
    // same amount.
    events.mouseDragged(parent, NSMakePoint(start.x + 30, start.y - 20));
    events.mouseUp(parent, NSMakePoint(start.x + 30, start.y - 20));
    drain();
    if (c.moves) {
        EXPECT_EQ(NSMakeRect(before.origin.x + 30, before.origin.y - 20, before.size.width, before.size.height), parent->frame());
        ASSERT_EQ(1u, backend->drags().size());
        EXPECT_EQ(BackendWindowId(parent->windowNumber()), backend->drags()[0].window);
    } else {
        EXPECT_EQ(before, parent->frame());
        EXPECT_TRUE(backend->drags().empty());
    }
    // In the closeButton case the press starts in the title bar and is released 30 points away;
    // the window must still be visible.
    EXPECT_TRUE(parent->isVisible()) << "a press released elsewhere clicks nothing";
}

// The moveable view and the title bar drag; the background drags only when set movable, and a
// plain view counts as background. Buttons never start a drag, wherever they are.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowDragging,
    ::testing::Values(DragCase{"moveableView", false, "moveable", true}, DragCase{"buttonInMoveableView", false, "button", false},
                      DragCase{"buttonOnMovableBackground", true, "button", false},
                      DragCase{"background", true, "background", true}, DragCase{"fixedBackground", false, "background", false},
                      DragCase{"passiveLabel", true, "label", true}, DragCase{"titleBar", false, "titleBar", true},
                      DragCase{"titleBarButton", true, "closeButton", false}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

}  // namespace
