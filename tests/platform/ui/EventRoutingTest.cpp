/*
 * Drives synthetic mouse and key events through a headless window and checks where they land. Hit
 * testing picks the frontmost visible view, and drags and the up follow the view that got the
 * down. Unhandled events climb the responder chain, and keys go to the first responder. Dispatch
 * follows the receiver's run-time class, and a handler can pull events in its own nested loop
 * until an up arrives or a deadline passes. Tests post events through the harness and then drain
 * the main queue, so the handlers have run before the expectations. The fixture gives each test a
 * 200×200 window, and the recording views log each call by name.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/platform/ui/UITestViews.h"
#include "platform/dispatch/DispatchQueue.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/UniqueClassName.h"

namespace {

using Calls = std::vector<std::string>;

class EventRouting : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        window = makeWindow(NSMakeRect(100, 100, 200, 200));
    }
    // The down and the up are both posted before drain delivers them, so the click is one complete
    // gesture by the time this returns.
    void click(NSPoint p) {
        events.mouseDown(window, p);
        events.mouseUp(window, p);
        drain();
    }
    Ref<NSWindow> window;
};

// ---- hit testing ------------------------------------------------------------------------------

struct HitCase {
    const char* name;
    NSPoint point;
    const char* expected;  // "" for the content view itself
};

class HitTesting : public EventRouting, public ::testing::WithParamInterface<HitCase> {};

// back (0,0 100×100) under front (50,50 100×100); a hidden view (150,0 50×50) with a visible child.
TEST_P(HitTesting, TheFrontmostVisibleViewGetsTheMouseDown) {
    auto back = make<RecordingView>(NSMakeRect(0, 0, 100, 100));
    auto front = make<RecordingView>(NSMakeRect(50, 50, 100, 100));
    auto hidden = make<RecordingView>(NSMakeRect(150, 0, 50, 50));
    auto hiddenChild = make<RecordingView>(NSMakeRect(0, 0, 50, 50));
    hidden->addSubview(hiddenChild);
    hidden->setHidden(true);
    for (auto& v : {back, front, hidden}) window->contentView()->addSubview(v);
    // Each case names its expected view through this map. The content view sits under the empty
    // name because it is what remains when no subview is hit.
    const std::map<std::string, NSView*> names{{"back", back}, {"front", front}, {"", window->contentView()}};

    const HitCase& c = GetParam();
    // hitTest is checked directly, then through a real click, which must reach that view alone
    // with both the down and the up.
    EXPECT_EQ(names.at(c.expected), window->contentView()->hitTest(c.point));
    click(c.point);
    for (auto& [name, view] : names) {
        // The content view has no recording log, so it is skipped.
        if (name.empty()) continue;
        const Calls expected = name == c.expected ? Calls{"mouseDown", "mouseUp"} : Calls{};
        EXPECT_EQ(expected, static_cast<RecordingView*>(view)->calls) << name;
    }
    // The child is not hidden itself, yet it gets nothing, because hiding its parent takes it out
    // of hit testing too.
    EXPECT_TRUE(hidden->calls.empty());
    EXPECT_TRUE(hiddenChild->calls.empty());
}

// A frame contains its minimum corner but not its maximum: (50,50) is in front, and (150,140)
// falls past front's right edge to the content view. (160,10) lies inside the hidden view's frame.
INSTANTIATE_TEST_SUITE_P(Table, HitTesting,
                         ::testing::Values(HitCase{"backOnly", {10, 10}, "back"}, HitCase{"overlap", {75, 75}, "front"},
                                           HitCase{"frontOnly", {140, 140}, "front"},
                                           HitCase{"minEdgeInside", {50, 50}, "front"},
                                           HitCase{"maxEdgeOutside", {150, 140}, ""},
                                           HitCase{"hiddenView", {160, 10}, ""}),
                         [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

TEST_F(EventRouting, AHitTestOverrideTakesEveryPointInside) {
    // (20,20) lies inside both the cover and its inner child, yet the click is expected at the
    // cover alone.
    auto cover = make<OpaqueHitView>(NSMakeRect(0, 0, 100, 100));
    auto inner = make<RecordingView>(NSMakeRect(10, 10, 50, 50));
    cover->addSubview(inner);
    window->contentView()->addSubview(cover);
    click(NSMakePoint(20, 20));
    EXPECT_EQ((Calls{"mouseDown", "mouseUp"}), cover->calls);
    EXPECT_TRUE(inner->calls.empty());
}

TEST_F(EventRouting, DragsAndTheUpGoToTheViewThatGotTheDown) {
    auto left = make<RecordingView>(NSMakeRect(0, 0, 100, 200));
    auto right = make<RecordingView>(NSMakeRect(100, 0, 100, 200));
    window->contentView()->addSubview(left);
    window->contentView()->addSubview(right);
    events.mouseDown(window, NSMakePoint(50, 50));
    // The drag and the up happen over the right view, yet the left view, which got the down,
    // receives the whole gesture.
    events.mouseDragged(window, NSMakePoint(150, 50));
    events.mouseUp(window, NSMakePoint(160, 60));
    drain();
    EXPECT_EQ((Calls{"mouseDown", "mouseDragged", "mouseUp"}), left->calls);
    EXPECT_EQ(NSMakePoint(160, 60), left->locations.back()) << "locations stay in window coordinates";
    EXPECT_TRUE(right->calls.empty());
}

// ---- the responder chain ----------------------------------------------------------------------

TEST_F(EventRouting, AnUnhandledEventWalksToTheSuperviewAndEndsQuietly) {
    auto outer = make<RecordingView>(NSMakeRect(0, 0, 150, 150));
    auto inner = make<RecordingView>(NSMakeRect(10, 10, 50, 50));
    // With both views passing on, the click is logged by inner and then by outer, and running past
    // the content view and the window to the end of the chain raises nothing.
    inner->passOn = true;
    outer->passOn = true;  // past the content view and the window, to the end of the chain
    outer->addSubview(inner);
    window->contentView()->addSubview(outer);
    click(NSMakePoint(20, 20));
    EXPECT_EQ((Calls{"mouseDown", "mouseUp"}), inner->calls);
    EXPECT_EQ((Calls{"mouseDown", "mouseUp"}), outer->calls);
    // The window is the content view's next responder, which is where the chain continues after
    // the view hierarchy.
    EXPECT_EQ(window.get(), window->contentView()->nextResponder().get());
}

TEST_F(EventRouting, KeysGoToTheFirstResponder) {
    auto field = make<RecordingView>(NSMakeRect(0, 0, 50, 50));
    window->contentView()->addSubview(field);
    // A view that does not accept first responder is refused, and the window's first responder
    // stays unchanged.
    EXPECT_FALSE(window->makeFirstResponder(field)) << "the view does not accept first responder yet";
    field->acceptsFirst = true;
    // Once the view accepts, the mouse down it receives also makes it first responder.
    click(NSMakePoint(10, 10));
    EXPECT_EQ(field.get(), window->firstResponder().get()) << "a click makes an accepting view first responder";
    events.keyDown(window, "a", 0);
    drain();
    EXPECT_EQ((Calls{"mouseDown", "mouseUp", "keyDown"}), field->calls);
    field->removeFromSuperview();
    // Removing the view hands first responder back to the window itself.
    EXPECT_EQ(window.get(), window->firstResponder().get()) << "a view leaving the window stops being first responder";
}

// ---- dispatch goes through the runtime -----------------------------------------------------------

int gReplacedMouseDowns = 0;
void replacedMouseDown(NSView*, NSEvent*) { ++gReplacedMouseDowns; }
// The function is registered as an NSView method under a test selector, so its implementation and
// type encoding can be fetched by that selector below.
OBJC_EXTENSION_METHOD(NSView, "test_replacedMouseDown:", replacedMouseDown);

TEST_F(EventRouting, AReplacementOnOneViewsRunTimeClassGetsItsEvents) {
    auto plain = make<NSView>(NSMakeRect(0, 0, 100, 100));
    auto other = make<NSView>(NSMakeRect(100, 0, 100, 100));
    window->contentView()->addSubview(plain);
    window->contentView()->addSubview(other);
    window->setMovableByWindowBackground(true);
    // With movable-by-background on, a point over a view that has no mouseDown: of its own drags
    // the window.
    EXPECT_TRUE(window->isMovableAtPoint(NSMakePoint(10, 10))) << "a plain view drags a window movable by background";

    // The unique name keeps this run-time subclass from colliding with one made by an earlier run
    // in the same process.
    Class sub = objc_allocateClassPair(NSView::staticClass(), uniqueClassName("_UITest_ClickableView").c_str(), 0);
    objc_registerClassPair(sub);
    Method replacement = class_getInstanceMethod(NSView::staticClass(), sel_registerName("test_replacedMouseDown:"));
    // mouseDown: on the subclass is bound to the replacement's implementation and reuses its type
    // encoding.
    ASSERT_TRUE(class_addMethod(sub, sel_registerName("mouseDown:"), method_getImplementation(replacement),
                                method_getTypeEncoding(replacement)));
    // Only plain's class is switched. other stays a plain NSView, so clicking it must not run the
    // replacement.
    object_setClass(plain, sub);

    gReplacedMouseDowns = 0;
    click(NSMakePoint(10, 10));
    click(NSMakePoint(110, 10));
    EXPECT_EQ(1, gReplacedMouseDowns) << "only the switched view runs the replacement";
    EXPECT_FALSE(window->isMovableAtPoint(NSMakePoint(10, 10))) << "a view with its own mouseDown: never drags";
    EXPECT_TRUE(window->isMovableAtPoint(NSMakePoint(110, 10)));
}

// ---- the nested tracking loop ---------------------------------------------------------------------

// Follows the mouse from its mouseDown: until the button goes up, as a button does.
class TrackingView : public NSView {
    OBJC_CLASS(TrackingView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseUp, NSEvent*)
    Calls* log = nullptr;
};
OBJC_CLASS_IMPLEMENTATION(TrackingView);

void TrackingView::mouseDownImpl(NSEvent*) {
    log->push_back("down");
    // Only drags and left ups are taken from the queue, and other events stay queued for normal
    // dispatch after the loop. The loop consumes the up and stops there, so mouseUp: is never
    // called, as the expected log shows. It also stops if the wait returns nil.
    while (Ref<NSEvent> e = window()->nextEventMatchingMask(NSEventMaskLeftMouseDragged | NSEventMaskLeftMouseUp)) {
        log->push_back(e->type() == NSEventTypeLeftMouseUp ? "tracked up" : "tracked drag");
        if (e->type() == NSEventTypeLeftMouseUp) break;
    }
}
// This appears in the log only if an up escapes the tracking loop.
void TrackingView::mouseUpImpl(NSEvent*) { log->push_back("mouseUp"); }

class RightClickLog : public NSView {
    OBJC_CLASS(RightClickLog, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, rightMouseDown, NSEvent*)
    Calls* log = nullptr;
};
OBJC_CLASS_IMPLEMENTATION(RightClickLog);
void RightClickLog::rightMouseDownImpl(NSEvent*) { log->push_back("right down elsewhere"); }

TEST_F(EventRouting, AHandlerLoopingUntilTheUpReceivesTheDragsAndTheUp) {
    Calls log;
    auto tracker = make<TrackingView>(NSMakeRect(0, 0, 100, 100));
    auto other = make<RightClickLog>(NSMakeRect(100, 0, 100, 100));
    tracker->log = &log;
    other->log = &log;
    window->contentView()->addSubview(tracker);
    window->contentView()->addSubview(other);

    // The down is delivered by the drain below. The nested block is queued from inside another
    // block, so it runs one turn later, while mouseDown: is already waiting in its loop.
    events.mouseDown(window, NSMakePoint(10, 10));
    // The inner block runs a turn after the down was handled, inside the handler's loop: the rest
    // of the gesture comes while it waits.
    Calls seenWhileWaiting;
    DispatchQueue::main()->async([&] {
        DispatchQueue::main()->async([&] {
            // The log at that moment holds only "down", which shows that the handler started
            // before the rest of the gesture was posted.
            seenWhileWaiting = log;
            events.mouseDragged(window, NSMakePoint(20, 10));
            events.rightMouseDown(window, NSMakePoint(150, 10));  // not asked for: waits in the queue
            events.mouseDragged(window, NSMakePoint(30, 10));
            events.mouseUp(window, NSMakePoint(30, 10));
        });
    });
    drain();
    EXPECT_EQ(Calls{"down"}, seenWhileWaiting);
    // The right down does not match the tracking mask, so it stays queued and is dispatched after
    // the loop returns, which puts it last.
    EXPECT_EQ((Calls{"down", "tracked drag", "tracked drag", "tracked up", "right down elsewhere"}), log);
}

TEST_F(EventRouting, AWaitEndsAtItsDeadline) {
    // The deadline is half a second on the test clock, and the inner block advances that clock by
    // hand, so the wait ends through the clock.
    const DispatchTime deadline = DispatchTime::now() + 0.5;
    bool done = false, doneBeforeDeadline = true;
    // result starts non-nil, so the final check sees nil only if the wait itself returned nil.
    Ref<NSEvent> result = NSEvent::mouseEvent(NSEventTypeLeftMouseUp, CGPointZero, 0, 0, nullptr, 1);
    DispatchQueue::main()->async([&] {
        // Runs inside the wait below: time passes while nothing comes.
        DispatchQueue::main()->async([&] {
            // The wait is still running when this block executes, so done is false and
            // doneBeforeDeadline records that.
            doneBeforeDeadline = done;
            clock->advance(0.5);
        });
        // Waits in tracking mode for a left up that never comes. Meanwhile the queue keeps
        // turning, which lets the inner block move the clock to the deadline.
        result = NSApp()->nextEventMatchingMask(NSEventMaskLeftMouseUp, deadline, NSEventTrackingRunLoopMode, true);
        done = true;
    });
    // runUntil keeps the main queue turning until the wait has ended.
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_FALSE(doneBeforeDeadline);
    EXPECT_FALSE(result);
}

}  // namespace
