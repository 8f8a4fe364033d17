/*
 * Exercises the ZROperation per-state looks on views: registering operations for states, switching
 * a view's class to a shared state subclass, and choosing which operation runs as hover, press,
 * selection and enablement change. It also covers target and action clicks on plain views. Views
 * are made and driven through the KitWindowTest fixture (make, show, move, press, release, click).
 * Each operation appends its name to the fixture's log, and take() returns the log and empties it,
 * so each expectation sees only what ran since the previous take. Event and click behaviour come
 * from parameter tables.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZRKit/NSButton+TitleColor.h"
#include "ZRKit/NSButton+ZROperation.h"
#include "ZRKit/NSImageView+ZROperation.h"
#include "ZRKit/NSObject+ZR_Runtime.h"
#include "ZRKit/NSTextField+ZROperation.h"
#include "platform/foundation/NSNumber.h"
#include "platform/ui/NSStackView.h"
#include "tests/ZRKit/KitWindowTest.h"
#include "tests/ZRKit/KitSelectors.h"

using Log = std::vector<std::string>;

// View classes of their own, so that each test sees its own state subclass.
#define ZR_TEST_VIEW(Name, Base)   \
    class Name : public Base {     \
        OBJC_CLASS(Name, Base)     \
    public:                        \
        using Base::Base;          \
    };                             \
    OBJC_CLASS_IMPLEMENTATION(Name);
// Each test group gets its own class. State subclasses are made once per class, named "_ZR_" plus
// the class name, so sharing a class across groups would let one group's installed methods show up
// in another.
ZR_TEST_VIEW(RegistrationPlate, NSView)
ZR_TEST_VIEW(SharedPlate, NSView)
ZR_TEST_VIEW(EventPlate, NSView)
ZR_TEST_VIEW(ClickPlate, NSView)
ZR_TEST_VIEW(StackedPlate, NSView)
ZR_TEST_VIEW(StateButton, NSButton)
ZR_TEST_VIEW(StateField, NSTextField)
#undef ZR_TEST_VIEW

// Reports ReportedPlate as its class, as objects under key-value observing report the observed one.
class ReportedPlate : public NSView {
    OBJC_CLASS(ReportedPlate, NSView)
public:
    using NSView::NSView;
};
OBJC_CLASS_IMPLEMENTATION(ReportedPlate);
class ObservedPlate : public ReportedPlate {
    OBJC_CLASS(ObservedPlate, ReportedPlate)
public:
    using ReportedPlate::ReportedPlate;
    OBJC_OVERRIDE(Class, class_)
};
OBJC_CLASS_IMPLEMENTATION(ObservedPlate);
// Only the class message is overridden, so object_getClass still answers ObservedPlate. The
// state-subclass naming checked below follows this reported class instead.
Class ObservedPlate::class_Impl() { return ReportedPlate::staticClass(); }

// A view with its own mouse handlers, to see that the replacements forward to them.
class HandlerPlate : public NSView {
    OBJC_CLASS(HandlerPlate, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseUp, NSEvent*)
    Log* log = nullptr;
};
OBJC_CLASS_IMPLEMENTATION(HandlerPlate);
// The test points log at its fixture log before any event arrives, and both handlers write to it
// directly.
void HandlerPlate::mouseDownImpl(NSEvent*) { log->push_back("own down"); }
void HandlerPlate::mouseUpImpl(NSEvent*) { log->push_back("own up"); }

// A stack view that follows its arranged views' hidden flags as the native one does: through an
// observation bound to the class each view had when the stack began observing it (key-value
// observing lives in the observed object's class). A view whose class is switched under the stack
// is not followed any more until the stack observes again, which turning detachesHiddenViews off
// and on does.
class ClassBoundStack : public NSStackView {
    OBJC_CLASS(ClassBoundStack, NSStackView)
public:
    using NSStackView::NSStackView;
    OBJC_OVERRIDE(void, insertArrangedSubview, NSView*, NSInteger)
    OBJC_OVERRIDE(void, setDetachesHiddenViews, bool)
    OBJC_OVERRIDE(void, arrangedSubviewHiddenDidChange, NSNotification*)

private:
    // Holds the class each arranged view had when the stack last began observing it. operator[]
    // inserts a value-initialised Class for a view it has not seen.
    std::map<const NSView*, Class> observedClass_;
};
OBJC_CLASS_IMPLEMENTATION(ClassBoundStack);
void ClassBoundStack::insertArrangedSubviewImpl(NSView* view, NSInteger index) {
    // The base inserts first, then the view's current class is recorded as the one being observed.
    NSStackView::insertArrangedSubviewImpl(view, index);
    observedClass_[view] = object_getClass(view);
}
void ClassBoundStack::setDetachesHiddenViewsImpl(bool detaches) {
    NSStackView::setDetachesHiddenViewsImpl(detaches);
    // Only turning detaching on re-records classes. A view whose class was switched after
    // insertion is followed again from this point.
    if (!detaches) return;
    for (const auto& view : arrangedSubviews()) observedClass_[view.get()] = object_getClass(view);
}
void ClassBoundStack::arrangedSubviewHiddenDidChangeImpl(NSNotification* notification) {
    const auto* view = static_cast<const NSView*>(notification->object());
    // Drops the notification when the view's class changed after it was recorded, mirroring an
    // observation that stayed bound to the old class.
    if (observedClass_[view] != object_getClass(view)) return;
    NSStackView::arrangedSubviewHiddenDidChangeImpl(notification);
}

namespace {

using namespace ZROperation;

// The view spans x 20…120, y 20…60 in window base coordinates.
constexpr NSRect kFrame{{20, 20}, {100, 40}};
// kInside lies within x 20…120 and y 20…60. kOutside lies beyond both ranges.
constexpr NSPoint kInside{50, 40};
constexpr NSPoint kOutside{200, 90};

// registerAll indexes this by state value from ZRViewStateNormal to ZRViewStateSelected, so the
// names line up only while those states run 0 to 4 in this order.
const char* const kStateNames[] = {"normal", "hover", "pressed", "disabled", "selected"};

class OperationTest : public KitWindowTest {
protected:
    // The returned operation captures this, so it is only valid while the fixture lives.
    ZRStateOperation record(const std::string& name) {
        return [this, name] { log.push_back(name); };
    }
    // Registers an operation for each of the five states, logging the state's name.
    template <class View>
    void registerAll(View* view) {
        for (NSInteger s = ZRViewStateNormal; s <= ZRViewStateSelected; ++s) setOperation(view, record(kStateNames[s]), s);
    }
    // std::exchange hands back the current log and leaves an empty one behind.
    Log take() { return std::exchange(log, {}); }
    // Returns a layer-backed view in kFrame. Background colours and the visibility check for
    // clicks both depend on the layer.
    template <class View>
    Ref<View> layerView() {
        auto view = make<View>(kFrame);
        view->setWantsLayer(true);
        return view;
    }

    Log log;
};

// ---- registration (A1, A2) ----

TEST_F(OperationTest, RegisteringShowsTheNormalLookAtOnceUnlessForbidden) {
    // On a fresh view, every registration runs the normal operation at once, whatever state it
    // registers.
    auto view = make<RegistrationPlate>(kFrame);
    setOperation(view, record("normal"), ZRViewStateNormal);
    EXPECT_EQ(take(), Log{"normal"});
    setOperation(view, record("hover"), ZRViewStateHover);
    EXPECT_EQ(take(), Log{"normal"}) << "registering any state shows the normal look";

    auto quiet = make<RegistrationPlate>(kFrame);
    // Forbidding the initial normal look keeps registration silent. A view that is already hovered
    // still runs the hover operation it registers.
    setForbidNormalOperationWhenInitial(quiet, true);
    setOperation(quiet, record("normal"), ZRViewStateNormal);
    setOperation(quiet, record("hover"), ZRViewStateHover);
    EXPECT_EQ(take(), Log{});
    setIsHover(quiet, true);
    setOperation(quiet, record("hover again"), ZRViewStateHover);
    EXPECT_EQ(take(), Log{"hover again"}) << "a hovered view shows the hover operation it registers";

    auto chosen = make<RegistrationPlate>(kFrame);
    // A selected view runs the selected operation as it is registered, and registering normal then
    // runs nothing.
    setSelected(chosen, true);
    setOperation(chosen, record("selected"), ZRViewStateSelected);
    EXPECT_EQ(take(), Log{"selected"});
    setOperation(chosen, record("normal"), ZRViewStateNormal);
    EXPECT_EQ(take(), Log{}) << "a selected view does not show the normal look";
}

TEST_F(OperationTest, AddRunsTheEarlierOperationFirstAndSetReplacesBoth) {
    auto view = make<RegistrationPlate>(kFrame);
    setForbidNormalOperationWhenInitial(view, true);
    // addOperation appends to the state's list, and __updateForState runs that list in order.
    // setOperation then replaces the whole list with one operation.
    addOperation(view, record("first"), ZRViewStateHover);
    addOperation(view, record("second"), ZRViewStateHover);
    __updateForState(view, ZRViewStateHover);
    EXPECT_EQ(take(), (Log{"first", "second"}));
    setOperation(view, record("only"), ZRViewStateHover);
    __updateForState(view, ZRViewStateHover);
    EXPECT_EQ(take(), Log{"only"});
}

TEST_F(OperationTest, AnEmptyOperationDropsEveryState) {
    auto view = make<RegistrationPlate>(kFrame);
    registerAll(view.get());
    // A null operation for one state clears the whole table, so none of the five states logs
    // anything afterwards.
    setOperation(view, nullptr, ZRViewStatePressed);
    take();
    for (NSInteger s = ZRViewStateNormal; s <= ZRViewStateSelected; ++s) __updateForState(view, s);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(stateTable(view)->count(), 0u);
    EXPECT_TRUE(__isReplaced(view)) << "the class stays switched";
}

TEST_F(OperationTest, TheStateTableIsStoredAsACopy) {
    auto view = make<RegistrationPlate>(kFrame);
    // setStateTable keeps a copy, not the table passed in. Reading twice gives the same stored
    // copy.
    auto table = NSMapTable::strongToStrongObjectsMapTable();
    setStateTable(view, table);
    EXPECT_NE(stateTable(view), table);
    EXPECT_EQ(stateTable(view), stateTable(view));
}

TEST_F(OperationTest, TextFieldSettersReplaceAndButtonSettersAdd) {
    auto field = make<StateField>(kFrame);
    // For text fields, a second setter on the same state replaces the first, so the string setter
    // never runs and the text stays empty. Button setters append, so title and colour both apply.
    setStringValue(field.get(), "hovered", ZRViewStateHover);
    setTextColor(field.get(), NSColor::systemRedColor(), ZRViewStateHover);
    __updateForState(field, ZRViewStateHover);
    EXPECT_EQ(field->stringValue(), NSString("")) << "the colour replaced the text";
    EXPECT_EQ(field->textColor(), NSColor::systemRedColor());

    auto button = make<StateButton>(kFrame);
    setTitle(button.get(), "hovered", ZRViewStateHover);
    setTitleColor(button.get(), NSColor::systemRedColor(), ZRViewStateHover);
    __updateForState(button, ZRViewStateHover);
    EXPECT_EQ(button->title(), NSString("hovered"));
    EXPECT_EQ(TitleColor::titleColor(button), NSColor::systemRedColor());
}

TEST_F(OperationTest, ValueOperationsHoldTheirViewWeakly) {
    // hide outlives the scope that owns the view. This shows the block captured the view weakly,
    // and calling it afterwards reaches no view.
    ZRStateOperation hide;
    Weak<RegistrationPlate> probe;
    {
        auto view = layerView<RegistrationPlate>();
        probe = view;
        setHidden(view.get(), true, ZRViewStateHover);
        // The state table maps NSNumber state keys to ZROperationBlock objects that wrap the
        // operation.
        Ref<NSObject> block = stateTable(view)->objectForKey(NSNumber::numberWithInteger(ZRViewStateHover));
        ASSERT_TRUE(block && block->isKindOfClass(ZROperationBlock::staticClass()));
        hide = static_cast<ZROperationBlock*>(block.get())->operation();
    }
    ASSERT_TRUE(hide);
    EXPECT_FALSE(probe.lock()) << "the operation kept its view alive";
    hide();  // the view is gone: nothing happens
}

TEST_F(OperationTest, BackgroundColourGoesToTheLayer) {
    auto view = layerView<RegistrationPlate>();
    // A normal registration runs at once, so the layer colour is set without any update call. The
    // view without a layer is left without one.
    setBackgroundColor(view.get(), NSColor::systemRedColor(), ZRViewStateNormal);
    EXPECT_EQ(view->layer()->backgroundColor(), NSColor::systemRedColor()->CGColor());
    auto bare = make<RegistrationPlate>(kFrame);
    setBackgroundColor(bare.get(), NSColor::systemRedColor(), ZRViewStateNormal);  // no layer: no effect
    EXPECT_EQ(bare->layer(), nullptr);
}

// ---- the state subclass (B1) ----

TEST_F(OperationTest, ViewsOfOneClassShareOneStateSubclassAndNothingIsInstalledTwice) {
    // bystander exists before first is switched. Only the instance that registers changes class.
    auto first = make<SharedPlate>(kFrame);
    auto bystander = make<SharedPlate>(kFrame);
    setOperation(first, record("hover"), ZRViewStateHover);
    setOperation(first, record("pressed"), ZRViewStatePressed);
    Class stateClass = object_getClass(first);
    EXPECT_STREQ(class_getName(stateClass), "_ZR_SharedPlate");
    EXPECT_EQ(class_getSuperclass(stateClass), SharedPlate::staticClass());
    EXPECT_EQ(object_getClass(bystander), SharedPlate::staticClass()) << "the other view keeps its class";
    EXPECT_TRUE(class_copyMethodList(SharedPlate::staticClass()).empty()) << "the class itself gains nothing";
    // Registering hover and pressed installs the methods recorded here. A second view of the same
    // class reuses the subclass without adding any.
    const auto installed = zrFunctionNames(stateClass);
    EXPECT_EQ(installed.size(), 10u);

    auto second = make<SharedPlate>(kFrame);
    setOperation(second, record("hover"), ZRViewStateHover);
    setOperation(second, record("pressed"), ZRViewStatePressed);
    EXPECT_EQ(object_getClass(second), stateClass);
    EXPECT_EQ(zrFunctionNames(stateClass), installed);
    // ___SuperClass and __originClass both name the original class, not the state subclass.
    EXPECT_EQ(___SuperClass(second), SharedPlate::staticClass());
    EXPECT_EQ(__originClass(second), SharedPlate::staticClass());
}

TEST_F(OperationTest, AViewReportingAnotherClassGetsTheSubclassOfTheReportedOne) {
    // The subclass name and superclass follow what class_ reports, not the runtime class, so this
    // view becomes _ZR_ReportedPlate.
    auto view = make<ObservedPlate>(kFrame);
    setOperation(view, record("normal"), ZRViewStateNormal);
    EXPECT_STREQ(object_getClassName(view), "_ZR_ReportedPlate");
    EXPECT_EQ(___SuperClass(view), ReportedPlate::staticClass());
}

TEST_F(OperationTest, AViewInAStackThatDetachesHiddenViewsKeepsItsPlace) {
    // Three views with the first hidden, so the stack detaches it. Switching views[1] and views[0]
    // must keep the arranged order and leave the hidden one detached.
    auto stack = make<ClassBoundStack>(NSMakeRect(0, 0, 240, 60));
    stack->setDetachesHiddenViews(true);
    std::vector<Ref<NSView>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(make<StackedPlate>(NSMakeRect(0, 0, 40, 20)));
        stack->addArrangedSubview(views.back());
    }
    views[0]->setHidden(true);
    show(stack);
    setOperation(views[1], record("normal"), ZRViewStateNormal);
    setOperation(views[0], record("normal"), ZRViewStateNormal);
    EXPECT_TRUE(__isReplaced(views[1]));
    EXPECT_EQ(stack->arrangedSubviews(), views);
    ASSERT_EQ(stack->subviews().size(), 2u) << "the hidden view is detached again";
    EXPECT_EQ(stack->subviews()[0], views[1]);
    EXPECT_EQ(stack->subviews()[1], views[2]);

    // The stack still follows the switched view: hidden, it leaves the line; shown, it is back in
    // its place.
    views[1]->setHidden(true);
    // ClassBoundStack ignores views whose class changed after they were last recorded. So this
    // passes only if switching the class made the stack observe again.
    EXPECT_EQ(stack->subviews(), (std::vector<Ref<NSView>>{views[2]})) << "the stack lost sight of the view";
    views[1]->setHidden(false);
    EXPECT_EQ(stack->subviews(), (std::vector<Ref<NSView>>{views[1], views[2]}));
    EXPECT_EQ(stack->arrangedSubviews(), views);
}

// ---- events on plain views (A3–A5, B4) ----

struct EventCase {
    // Becomes the test-name suffix through the instantiation's name generator.
    const char* name;
    bool selected;
    std::vector<std::pair<char, NSPoint>> steps;  // 'm' move, 'd' down, 'u' up
    // The operations logged after the pointer first moves outside, in order.
    Log expected;
};

class PlainViewEvents : public OperationTest, public ::testing::WithParamInterface<EventCase> {};

// Registration logs normal (and selected, when set), and the first move outside may log normal.
// The take after that clears both, so only the steps' effects are compared.
TEST_P(PlainViewEvents, LooksFollowHoverPressAndSelection) {
    const EventCase& c = GetParam();
    auto view = layerView<EventPlate>();
    registerAll(view.get());
    if (c.selected) setSelected(view, true);
    show(view);
    move(kOutside);
    take();
    for (const auto& [kind, point] : c.steps) {
        if (kind == 'm') move(point);
        if (kind == 'd') press(point);
        if (kind == 'u') release(point);
    }
    // The whole log since that take is compared, so an extra or missing look fails the case.
    EXPECT_EQ(c.expected, log);
}

// Releasing inside goes back to hover. Releasing outside logs hover first and then normal, as the
// table's own comment explains. A selected view logs nothing for enter, press or leave.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainViewEvents,
    ::testing::Values(
        EventCase{"enterAndLeave", false, {{'m', kInside}, {'m', kOutside}}, {"hover", "normal"}},
        EventCase{"pressAndReleaseInside", false, {{'m', kInside}, {'d', kInside}, {'u', kInside}},
                  {"hover", "pressed", "hover"}},
        // The release comes first, then the window reports that the pointer left.
        EventCase{"pressInsideReleaseOutside", false, {{'m', kInside}, {'d', kInside}, {'u', kOutside}},
                  {"hover", "pressed", "hover", "normal"}},
        EventCase{"selectedIgnoresEnterLeaveAndPress", true,
                  {{'m', kInside}, {'d', kInside}, {'m', kOutside}}, {}}),
    [](const ::testing::TestParamInfo<EventCase>& testCase) { return std::string(testCase.param.name); });

// Hover is entered before selecting. Leaving while selected keeps isHover true, so updateState
// picks the hover look over the selected one. Deselecting still shows normal.
TEST_F(OperationTest, SelectionShowsItsLookAndHoverComesFirstInUpdateState) {
    auto view = layerView<EventPlate>();
    registerAll(view.get());
    show(view);
    move(kInside);
    setSelected(view, true);
    EXPECT_TRUE(isSelected(view));
    move(kOutside);
    EXPECT_TRUE(isHover(view)) << "hover does not change while selected";
    take();
    updateState(view);
    EXPECT_EQ(take(), Log{"hover"});
    setSelected(view, false);
    EXPECT_EQ(take(), Log{"normal"}) << "deselecting shows the normal look";
}

// The view's own tracking area exists once it is shown. Its rect is the bounds, origin zero, not
// the frame. After a resize and another pointer move it follows the new bounds, and the view still
// has one tracking area.
TEST_F(OperationTest, TheOwnTrackingAreaFollowsTheBounds) {
    auto view = layerView<EventPlate>();
    setOperation(view, record("hover"), ZRViewStateHover);
    show(view);
    move(kOutside);
    ASSERT_TRUE(zr_trackingArea(view));
    EXPECT_EQ(zr_trackingArea(view)->rect(), NSMakeRect(0, 0, 100, 40));
    EXPECT_EQ(zr_trackingArea(view)->options(), 0x81u);
    view->setFrame(NSMakeRect(20, 20, 150, 60));
    move(kOutside);
    EXPECT_EQ(zr_trackingArea(view)->rect(), NSMakeRect(0, 0, 150, 60));
    EXPECT_EQ(view->trackingAreas().size(), 1u);
}

// The class's own mouseDown runs before the pressed operation, and its own mouseUp runs after. No
// hover operation is registered, so the look after release logs nothing.
TEST_F(OperationTest, HandlersOfTheClassAreForwardedTo) {
    auto view = layerView<HandlerPlate>();
    view->log = &log;
    setOperation(view, record("pressed"), ZRViewStatePressed);
    show(view);
    take();
    press(kInside);
    release(kInside);
    EXPECT_EQ(take(), (Log{"own down", "pressed", "own up"}));
}

// ---- clicks of plain views (B2, B5) ----

struct ClickCase {
    const char* name;
    bool hidden;
    // Applied to the layer only when layer is true.
    float opacity;
    bool layer;
    const char* action;
    NSPoint release;
    // The number of times the target is expected to receive the action.
    std::size_t sent;
};

class PlainViewClicks : public OperationTest, public ::testing::WithParamInterface<ClickCase> {};

// The press always lands inside. A hidden case hides the view between press and release. The
// action goes out at release even when released outside, but not when the view is hidden, has no
// layer, or has opacity 0.03. Opacity 0.05 still sends, and so does a target that answers the
// selector.
TEST_P(PlainViewClicks, TheActionIsSentAtMouseUpWhenTheViewCanBeSeen) {
    const ClickCase& c = GetParam();
    auto view = make<ClickPlate>(kFrame);
    view->setWantsLayer(c.layer);
    if (c.layer) view->layer()->setOpacity(c.opacity);
    auto target = make<ActionRecorder>();
    setZr_target(view, target);
    setZr_action(view, sel(c.action));
    show(view);
    press(kInside);
    if (c.hidden) view->setHidden(true);
    release(c.release);
    ASSERT_EQ(c.sent, target->senders.size());
    if (c.sent) {
        // The sender passed to the action is the view itself.
        EXPECT_EQ(target->senders[0], view);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlainViewClicks,
    ::testing::Values(ClickCase{"inside", false, 1, true, "clicked:", kInside, 1},
                      ClickCase{"releasedOutside", false, 1, true, "clicked:", kOutside, 1},
                      ClickCase{"hidden", true, 1, true, "clicked:", kInside, 0},
                      ClickCase{"nearlyTransparent", false, 0.03f, true, "clicked:", kInside, 0},
                      ClickCase{"faint", false, 0.05f, true, "clicked:", kInside, 1},
                      ClickCase{"noLayer", false, 1, false, "clicked:", kInside, 0},
                      ClickCase{"targetDoesNotAnswer", false, 1, true, "unknownAction:", kInside, 0}),
    [](const ::testing::TestParamInfo<ClickCase>& testCase) { return std::string(testCase.param.name); });

// The target is not retained, so zr_target reads back empty once the recorder's scope ends.
// Setting an action switches the view's class as well.
TEST_F(OperationTest, TargetIsNotRetainedAndActionReadsBack) {
    auto view = make<ClickPlate>(kFrame);
    {
        auto target = make<ActionRecorder>();
        setZr_target(view, target);
        EXPECT_EQ(zr_target(view), target);
    }
    EXPECT_FALSE(zr_target(view));
    setZr_action(view, sel("clicked:"));
    EXPECT_EQ(zr_action(view), sel("clicked:"));
    EXPECT_TRUE(__isReplaced(view));
    setZr_tag(view, 42);
    setEventPenetrate(view, true);
    EXPECT_EQ(zr_tag(view), 42);
    EXPECT_TRUE(eventPenetrate(view));
}

// ---- buttons (B3, B4 button versions) ----

class ButtonOperationTest : public OperationTest {
protected:
    // Native target and action are set, all five looks are registered, the button is shown, and
    // the pointer is parked outside. Then the log is cleared, so each test starts from a quiet
    // normal state.
    void SetUp() override {
        OperationTest::SetUp();
        button = make<StateButton>(kFrame);
        button->setTarget(target);
        button->setAction(sel("clicked:"));
        registerAll(button.get());
        show(button);
        move(kOutside);
        take();
    }
    Ref<StateButton> button;
    // Initialised at construction, before SetUp hands it to the button.
    Ref<ActionRecorder> target = make<ActionRecorder>();
};

TEST_F(ButtonOperationTest, PressedLookDuringTheButtonsOwnTrackingThenUpdateState) {
    // During the button's own click tracking the pressed look shows, then hover is restored. The
    // action is sent once by the button, not by ZROperation.
    move(kInside);
    click(kInside);
    EXPECT_EQ(take(), (Log{"hover", "pressed", "hover"}));
    EXPECT_EQ(target->senders.size(), 1u) << "the button fires its own action";

    // Once selected, a click still logs pressed and then hover, with no selected look in between.
    setSelected(button, true);
    take();
    click(kInside);
    EXPECT_EQ(take(), (Log{"pressed", "hover"})) << "a selected button still shows its pressed look";
}

TEST_F(ButtonOperationTest, ADisabledButtonShowsNoHoverAndNoPress) {
    // Disabling logs the disabled look once. After that, moves and clicks log nothing and send no
    // action.
    button->setEnabled(false);
    EXPECT_EQ(take(), Log{"disabled"});
    move(kInside);
    click(kInside);
    move(kOutside);
    EXPECT_EQ(take(), Log{});
    EXPECT_TRUE(target->senders.empty());
}

TEST_F(ButtonOperationTest, EnablingShowsTheLookThatFits) {
    // Re-enabling with the pointer outside shows normal. With the pointer inside it shows hover,
    // after the move's hover and the disabled look from disabling.
    button->setEnabled(false);
    take();
    button->setEnabled(true);
    EXPECT_EQ(take(), Log{"normal"});
    move(kInside);
    button->setEnabled(false);
    button->setEnabled(true);
    EXPECT_EQ(take(), (Log{"hover", "disabled", "hover"}));
}

TEST_F(OperationTest, ADisabledControlShowsItsDisabledLookWhenRegistering) {
    // The disabled look runs twice even with normal forbidden: once by the view's registration
    // rule and once by the control's.
    auto button = make<StateButton>(kFrame);
    button->setEnabled(false);
    setForbidNormalOperationWhenInitial(button, true);
    setOperation(button.get(), record("disabled"), ZRViewStateDisabled);
    EXPECT_EQ(take(), (Log{"disabled", "disabled"})) << "the view's rule and then the control's";
}

TEST_F(OperationTest, ButtonImageForThePressedStateIsTheAlternateImage) {
    auto button = make<StateButton>(kFrame);
    Ref<NSImage> pressed = solidImage({4, 4}, 1, 0, 0);
    Ref<NSImage> normal = solidImage({4, 4}, 0, 0, 1);
    // The pressed image goes to alternateImage, and the cell is set to highlight by contents so it
    // shows that image while pressed. The normal image stays in image.
    setImage(button.get(), pressed, ZRViewStatePressed);
    setImage(button.get(), normal, ZRViewStateNormal);
    __updateForState(button, ZRViewStatePressed);
    EXPECT_EQ(button->alternateImage(), pressed);
    EXPECT_EQ(static_cast<NSButtonCell*>(button->cell().get())->highlightsBy(), NSContentsCellMask);
    EXPECT_EQ(button->image(), normal);

    auto imageView = make<NSImageView>(kFrame);
    // For an image view, a second image for the same state replaces the first.
    setImage(imageView.get(), normal, ZRViewStateHover);
    setImage(imageView.get(), pressed, ZRViewStateHover);
    __updateForState(imageView, ZRViewStateHover);
    EXPECT_EQ(imageView->image(), pressed);
}

}  // namespace
