/*
 * Checks how tracking areas turn pointer movement into entered, exited, moved and cursor-update
 * calls. The views are RecordingViews that log each handler by name, and areas are attached before
 * a view joins the window. Every move goes through the fixture's event source and is drained
 * before the logs are read. The tests cover activity rules, visible-rect areas that follow their
 * view or window, when updateTrackingAreas runs, the pointer leaving the window, and the cursor
 * stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/NSCursor.h"
#include "tests/platform/ui/UITestViews.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/HostWindows.h"

namespace {

using Calls = std::vector<std::string>;

class TrackingAreas : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        window = makeWindow(NSMakeRect(100, 100, 300, 200));
    }
    // The area covers the view's bounds at creation time, reports to the view and carries no user
    // info; it is attached before the view joins the window.
    Ref<RecordingView> addTracked(NSRect frame, NSTrackingAreaOptions options) {
        auto view = make<RecordingView>(frame);
        view->addTrackingArea(make<NSTrackingArea>(view->bounds(), options, view, nullptr));
        window->contentView()->addSubview(view);
        return view;
    }
    // Draining lets each move be routed in full before the caller reads what the views recorded.
    void moveTo(NSPoint p) {
        events.mouseMoved(window, p);
        drain();
    }
    Ref<NSWindow> window;
};

TEST_F(TrackingAreas, EnteringLeavingAndMovingBetweenTwoViews) {
    auto left = addTracked(NSMakeRect(0, 0, 100, 100), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways);
    auto right = addTracked(NSMakeRect(100, 0, 100, 100),
                            NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveAlways);
    // (250, 150) is outside both views, so the trace starts with nothing entered.
    moveTo(NSMakePoint(250, 150));
    EXPECT_TRUE(left->calls.empty());
    // Trace: (50, 50) enters left; (60, 50) moves within left, unrecorded without the moved
    // option; (150, 50) exits left and enters right; (160, 50) moves within right; (250, 50) exits
    // right.
    moveTo(NSMakePoint(50, 50));
    moveTo(NSMakePoint(60, 50));
    moveTo(NSMakePoint(150, 50));
    moveTo(NSMakePoint(160, 50));
    moveTo(NSMakePoint(250, 50));
    EXPECT_EQ((Calls{"mouseEntered", "mouseExited"}), left->calls) << "no moved events without the option";
    EXPECT_EQ((Calls{"mouseEntered", "mouseMoved", "mouseExited"}), right->calls);
    // Index 1 of right's log is the moved event, so its location is the point it was sent at.
    EXPECT_EQ(NSMakePoint(160, 50), right->locations[1]);
}

TEST_F(TrackingAreas, EventsCarryTheirAreaAndUserInfo) {
    auto view = make<RecordingView>(NSMakeRect(0, 0, 100, 100));
    auto info = make<NSObject>();
    // The area is 50 × 50 inside a 100 × 100 view and carries info as its user data.
    auto area = make<NSTrackingArea>(NSMakeRect(0, 0, 50, 50), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways,
                                     view, info);
    view->addTrackingArea(area);
    window->contentView()->addSubview(view);
    EXPECT_EQ(area->view(), view);
    EXPECT_EQ(0x81u, area->options());
    // (60, 60) is inside the view but outside the area.
    moveTo(NSMakePoint(60, 60));
    EXPECT_TRUE(view->calls.empty()) << "the area's rectangle, not the view's, counts";
    moveTo(NSMakePoint(10, 10));
    ASSERT_EQ(Calls{"mouseEntered"}, view->calls);
    // The event carries its area and that area's user info as well as a location.
    EXPECT_EQ(area.get(), view->lastEvent->trackingArea());
    EXPECT_EQ(info.get(), view->lastEvent->userData());
    EXPECT_EQ(NSEventTypeMouseEntered, view->lastEvent->type());
}

TEST_F(TrackingAreas, KeyWindowAreasAreInactiveWhileTheWindowIsNotKey) {
    auto always = addTracked(NSMakeRect(0, 0, 100, 100), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways);
    auto keyOnly = addTracked(NSMakeRect(0, 0, 100, 100), NSTrackingMouseEnteredAndExited | NSTrackingActiveInKeyWindow);
    // A second window exists, and the fixture's window is asserted not key before any move.
    auto other = makeWindow(NSMakeRect(600, 100, 100, 100));
    ASSERT_FALSE(window->isKeyWindow());
    moveTo(NSMakePoint(50, 50));
    EXPECT_EQ(Calls{"mouseEntered"}, always->calls);
    EXPECT_TRUE(keyOnly->calls.empty());
    // Making the window key while the pointer is already inside must count as entering for
    // key-only areas, so the small move to (55, 50) delivers mouseEntered.
    window->makeKeyWindow();
    moveTo(NSMakePoint(55, 50));
    EXPECT_EQ(Calls{"mouseEntered"}, keyOnly->calls) << "active again: the mouse inside counts as entering";
}

TEST_F(TrackingAreas, VisibleRectAreasFollowTheViewAndHiddenViewsGetNothing) {
    auto view = addTracked(NSMakeRect(0, 0, 50, 50), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways |
                                                         NSTrackingInVisibleRect);
    // (80, 80) lies outside the 50 × 50 view, so nothing is entered yet.
    moveTo(NSMakePoint(80, 80));
    EXPECT_TRUE(view->calls.empty());
    // The area is never re-added: with the visible-rect option it follows the view's new 100 × 100
    // size, so (81, 80) now enters.
    view->setFrameSize(NSMakeSize(100, 100));
    moveTo(NSMakePoint(81, 80));
    EXPECT_EQ(Calls{"mouseEntered"}, view->calls) << "the visible rectangle grew with the view";
    // Once the view is hidden, neither a move inside nor one out to (250, 150) produces an exit or
    // anything else.
    view->setHidden(true);
    moveTo(NSMakePoint(82, 80));
    moveTo(NSMakePoint(250, 150));
    EXPECT_EQ(Calls{"mouseEntered"}, view->calls) << "a hidden view's area goes quiet";
}

// Rebuilds its one area from its bounds whenever the window asks, as controls do.
class RebuildingView : public RecordingView {
    OBJC_CLASS(RebuildingView, RecordingView)
public:
    using RecordingView::RecordingView;
    OBJC_OVERRIDE(void, updateTrackingAreas)
    int updates = 0;
};
OBJC_CLASS_IMPLEMENTATION(RebuildingView);
// Counts each call, drops every current area and adds one built from the current bounds.
void RebuildingView::updateTrackingAreasImpl() {
    ++updates;
    // Walks a copy, so removing areas does not change the sequence being iterated.
    for (const auto& area : std::vector(trackingAreas())) removeTrackingArea(area);
    addTrackingArea(make<NSTrackingArea>(bounds(), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways, this, nullptr));
    // The base NSView behaviour still runs after the rebuild.
    NSView::updateTrackingAreasImpl();
}

TEST_F(TrackingAreas, UpdateTrackingAreasRunsAfterAFrameChangeBeforeTheNextEvent) {
    auto view = make<RebuildingView>(NSMakeRect(0, 0, 50, 50));
    window->contentView()->addSubview(view);
    // The view joined with no area; the update its arrival triggers must add one before (10, 10)
    // is routed, or no mouseEntered would come.
    moveTo(NSMakePoint(10, 10));
    EXPECT_EQ(1, view->updates) << "a view that came into the window is asked once";
    EXPECT_EQ(Calls{"mouseEntered"}, view->calls) << "its new area is in place before the event is routed";
    moveTo(NSMakePoint(11, 10));
    EXPECT_EQ(1, view->updates) << "nothing changed";

    view->setFrameSize(NSMakeSize(150, 150));
    EXPECT_EQ(1, view->updates) << "the update waits for the next mouse event";
    // (120, 120) lies only in the rebuilt area; replacing the area while the pointer is inside
    // must not produce an exit and a second entry.
    moveTo(NSMakePoint(120, 120));
    EXPECT_EQ(2, view->updates);
    EXPECT_EQ(Calls{"mouseEntered"}, view->calls) << "still inside the rebuilt area";
    // (250, 180) is outside the 150 × 150 area, so it exits.
    moveTo(NSMakePoint(250, 180));
    EXPECT_EQ((Calls{"mouseEntered", "mouseExited"}), view->calls);
}

// Shows the pointing hand over itself, as links do.
class LinkView : public NSView {
    OBJC_CLASS(LinkView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, cursorUpdate, NSEvent*)
};
OBJC_CLASS_IMPLEMENTATION(LinkView);
// Runs on cursor-update events and sets the pointing hand; nothing in this view sets the arrow
// back.
void LinkView::cursorUpdateImpl(NSEvent*) { NSCursor::pointingHandCursor()->set(); }

TEST_F(TrackingAreas, CursorUpdateAreasSetTheCursorAndLeavingRestoresTheArrow) {
    auto link = make<LinkView>(NSMakeRect(0, 0, 100, 100));
    link->addTrackingArea(make<NSTrackingArea>(link->bounds(), NSTrackingCursorUpdate | NSTrackingActiveAlways, link, nullptr));
    window->contentView()->addSubview(link);
    // The cursor is checked both in NSCursor and at the backend, since both must change.
    moveTo(NSMakePoint(50, 50));
    EXPECT_EQ(NSCursor::pointingHandCursor(), NSCursor::currentCursor());
    EXPECT_EQ(BackendCursor::pointingHand, backend->cursor());
    // Leaving the area brings back the arrow without any code in LinkView for it.
    moveTo(NSMakePoint(200, 50));
    EXPECT_EQ(NSCursor::arrowCursor(), NSCursor::currentCursor());
    EXPECT_EQ(BackendCursor::arrow, backend->cursor());
}

// A window that grows takes its views' visible-rectangle areas with it; the pointer leaving the
// window exits the areas it was in, and coming back enters them again.
TEST_F(TrackingAreas, AResizedWindowsAreasFollowAndLeavingTheWindowExitsThem) {
    auto view = make<RecordingView>(NSMakeRect(0, 0, 300, 200));
    view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    // The rectangle passed is empty; with the visible-rect option the area uses the view's visible
    // rectangle instead.
    view->addTrackingArea(make<NSTrackingArea>(
        NSRect{}, NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways | NSTrackingInVisibleRect, view, nullptr));
    window->contentView()->addSubview(view);
    // The view autoresizes with the content from 300 × 200 to 500 × 300, so (450, 250) is inside
    // only after the growth.
    window->setContentSize(NSMakeSize(500, 300));
    moveTo(NSMakePoint(450, 250));
    EXPECT_EQ(Calls{"mouseEntered"}, view->calls) << "a point the window only has since it grew";

    // A host event saying the pointer left the window, at a point outside it, injected into the
    // backend rather than sent through events.
    HostEvent left;
    left.kind = HostEventKind::mouseLeftWindow;
    left.window = hostWindowId(window);
    left.location = CGPointMake(520, -10);
    backend->inject(left);
    drain();
    EXPECT_EQ((Calls{"mouseEntered", "mouseExited"}), view->calls);
    // Because the leave already exited the area, coming back inside enters it again.
    moveTo(NSMakePoint(440, 250));
    EXPECT_EQ((Calls{"mouseEntered", "mouseExited", "mouseEntered"}), view->calls) << "back in the window";
}

// A plain test with no fixture that works only on NSCursor's class-level state.
TEST(Cursors, PushAndPopRestoreTheCursorBefore) {
    // Trace: set arrow, push I-beam, push hand; the first pop returns to I-beam, the second to
    // arrow, and a third on an empty stack leaves arrow in place.
    NSCursor::arrowCursor()->set();
    NSCursor::IBeamCursor()->push();
    NSCursor::pointingHandCursor()->push();
    EXPECT_EQ(NSCursor::pointingHandCursor(), NSCursor::currentCursor());
    NSCursor::pop();
    EXPECT_EQ(NSCursor::IBeamCursor(), NSCursor::currentCursor());
    NSCursor::pop();
    NSCursor::pop();
    EXPECT_EQ(NSCursor::arrowCursor(), NSCursor::currentCursor()) << "popping an empty stack changes nothing";
}

}  // namespace
