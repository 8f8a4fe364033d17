/*
 * Tests NSButton's mouse tracking, its state changes per button type, key equivalents,
 * performClick:, cell replacement and attributed titles. ButtonTest installs a LoggingButton with
 * a HighlightLogCell and targets an ActionRecorder. mouseDown:, mouseUp: and the action all append
 * to one shared Log, so tests can check the order of tracking, action and release. Events come
 * from ControlWindowTest's gesture, click, events and drain helpers. The tracking cases show that
 * the press's own loop takes the release, so the action fires before mouseDown: returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSButton.h"
#include "tests/support/ControlWindowTest.h"

namespace {

using Log = std::vector<std::string>;

// Records the highlight changes the button's tracking makes.
class HighlightLogCell : public NSButtonCell {
    OBJC_CLASS(HighlightLogCell, NSButtonCell)
public:
    OBJC_OVERRIDE(void, setHighlighted, bool)
    std::vector<bool> changes;
};
OBJC_CLASS_IMPLEMENTATION(HighlightLogCell);
// Logs only real changes, comparing against the current highlight before forwarding, so a repeated
// call with the same value leaves no entry.
void HighlightLogCell::setHighlightedImpl(bool highlighted) {
    if (highlighted != isHighlighted()) changes.push_back(highlighted);
    NSButtonCell::setHighlightedImpl(highlighted);
}

// Logs around the inherited mouseDown: and any mouseUp: that reaches the button.
class LoggingButton : public NSButton {
    // Both overrides write through log, which SetUp sets before the button receives any event.
    OBJC_CLASS(LoggingButton, NSButton)
public:
    using NSButton::NSButton;
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseUp, NSEvent*)
    Log* log = nullptr;
};
OBJC_CLASS_IMPLEMENTATION(LoggingButton);
// "down returns" is logged only after the inherited tracking has finished, so any action logged
// while tracking falls between the two entries.
void LoggingButton::mouseDownImpl(NSEvent* event) {
    log->push_back("down begins");
    NSButton::mouseDownImpl(event);
    log->push_back("down returns");
}
void LoggingButton::mouseUpImpl(NSEvent* event) {
    log->push_back("mouseUp");
    NSButton::mouseUpImpl(event);
}

class ButtonTest : public ControlWindowTest {
protected:
    void SetUp() override {
        ControlWindowTest::SetUp();
        // The frame spans window x 20…120, y 20…60, which the test points below rely on.
        button = make<LoggingButton>(NSMakeRect(20, 20, 100, 40));
        button->log = &log;
        cell = make<HighlightLogCell>();
        button->setCell(cell);
        button->setTarget(target);
        button->setAction(sel_registerName("clicked:"));
        // Runs while the action is being sent, placing "action" in the log at that moment.
        target->during = [this] { log.push_back("action"); };
        show(button);
    }
    Log log;
    Ref<LoggingButton> button;
    Ref<HighlightLogCell> cell;
    Ref<ActionRecorder> target = make<ActionRecorder>();
};

// Points in window base coordinates: the button spans x 20…120, y 20…60.
constexpr NSPoint kInside{50, 40};
// Near the bottom-right corner, yet still inside the button.
constexpr NSPoint kInsideToo{110, 25};
constexpr NSPoint kOutside{200, 90};

// path lists the drag points after a press at kInside, and highlights lists the expected highlight
// changes in order.
struct TrackCase {
    const char* name;
    std::vector<NSPoint> path;
    NSPoint release;
    std::vector<bool> highlights;
    std::size_t actions;
};

class Tracking : public ButtonTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(Tracking, TheActionFollowsTheReleaseAndTheHighlightFollowsThePointer) {
    const TrackCase& c = GetParam();
    gesture(kInside, c.path, c.release);
    EXPECT_EQ(c.highlights, cell->changes);
    EXPECT_EQ(c.actions, target->senders.size());
    // Every action's sender must be the button itself.
    for (const auto& sender : target->senders) EXPECT_EQ(button.get(), sender.get());
    // The release always clears the highlight, inside or outside.
    EXPECT_FALSE(cell->isHighlighted());
    // The loop took the release: the action (if any) came before mouseDown: returned, and no
    // mouseUp: reached the button.
    const Log expected = c.actions ? Log{"down begins", "action", "down returns"} : Log{"down begins", "down returns"};
    EXPECT_EQ(expected, log);
}

// In outAndBackIn, the press highlights, leaving clears, re-entering highlights and the release
// clears, giving true, false, true, false and one action. Each case released outside sends no
// action, even with no drag at all.
INSTANTIATE_TEST_SUITE_P(
    Table, Tracking,
    ::testing::Values(TrackCase{"releasedInside", {kInsideToo}, kInside, {true, false}, 1},
                      TrackCase{"outAndBackIn", {kOutside, kInsideToo}, kInsideToo, {true, false, true, false}, 1},
                      TrackCase{"releasedOutside", {kOutside}, kOutside, {true, false}, 0},
                      TrackCase{"inOutInOut", {kOutside, kInside, kOutside}, kOutside, {true, false, true, false}, 0},
                      TrackCase{"releasedOutsideWithoutDrag", {}, kOutside, {true, false}, 0}),
    [](const ::testing::TestParamInfo<TrackCase>& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, TheActionRunsWhileTheLoopWaitsNoLonger) {
    // The release comes only after the press was handled, from inside the loop's wait.
    events.mouseDown(window, kInside);
    // The release is posted from a block nested two levels deep. The expected log puts "waiting"
    // between "down begins" and "action", which shows the tracking loop runs main-queue work while
    // it waits.
    DispatchQueue::main()->async([&] {
        DispatchQueue::main()->async([&] {
            log.push_back("waiting");
            events.mouseUp(window, kInside);
        });
    });
    drain();
    EXPECT_EQ((Log{"down begins", "waiting", "action", "down returns"}), log);
}

struct ToggleCase {
    const char* name;
    NSButtonType type;
    NSPoint release;
    NSControlStateValue afterOne;
    NSControlStateValue afterTwo;
};

class Toggling : public ButtonTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(Toggling, AClickReleasedInsideTakesTheNextState) {
    const ToggleCase& c = GetParam();
    button->setButtonType(c.type);
    std::vector<NSControlStateValue> seenByAction;
    // Reads the state while the action is being sent, to show the state changes before the target
    // is called.
    target->during = [&] { seenByAction.push_back(button->state()); };
    gesture(kInside, {}, c.release);
    EXPECT_EQ(c.afterOne, button->state());
    gesture(kInside, {}, c.release);
    EXPECT_EQ(c.afterTwo, button->state());
    // Compared only for releases inside, told apart by x; a release outside sends no action, so
    // nothing is recorded.
    if (c.release.x == kInside.x) {
        EXPECT_EQ((std::vector<NSControlStateValue>{c.afterOne, c.afterTwo}), seenByAction)
            << "the action sees the new state";
    }
}

// A radio button stays on when clicked again, a momentary button never leaves off, and a toggle
// released outside never changes.
INSTANTIATE_TEST_SUITE_P(
    Table, Toggling,
    ::testing::Values(
        ToggleCase{"pushOnPushOff", NSButtonTypePushOnPushOff, kInside, NSControlStateValueOn, NSControlStateValueOff},
        ToggleCase{"toggle", NSButtonTypeToggle, kInside, NSControlStateValueOn, NSControlStateValueOff},
        ToggleCase{"switch", NSButtonTypeSwitch, kInside, NSControlStateValueOn, NSControlStateValueOff},
        ToggleCase{"radioStaysOn", NSButtonTypeRadio, kInside, NSControlStateValueOn, NSControlStateValueOn},
        ToggleCase{"momentaryKeepsOff", NSButtonTypeMomentaryPushIn, kInside, NSControlStateValueOff,
                   NSControlStateValueOff},
        ToggleCase{"toggleReleasedOutside", NSButtonTypeToggle, kOutside, NSControlStateValueOff,
                   NSControlStateValueOff}),
    [](const ::testing::TestParamInfo<ToggleCase>& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, ADisabledButtonIgnoresTheClick) {
    button->setButtonType(NSButtonTypeToggle);
    button->setEnabled(false);
    click(kInside);
    EXPECT_TRUE(target->senders.empty());
    EXPECT_TRUE(cell->changes.empty());
    EXPECT_EQ(NSControlStateValueOff, button->state());
    // A disabled button's mouseDown: returns without tracking, so the release then reaches
    // mouseUp: on its own.
    EXPECT_EQ((Log{"down begins", "down returns", "mouseUp"}), log) << "no tracking loop took the release";
}

TEST_F(ButtonTest, PerformClickSendsTheActionAndTogglesUnlessDisabled) {
    button->setButtonType(NSButtonTypePushOnPushOff);
    button->performClick(nullptr);
    EXPECT_EQ(1u, target->senders.size());
    EXPECT_EQ(NSControlStateValueOn, button->state());
    button->setEnabled(false);
    // While disabled, performClick: neither sends the action nor changes the state.
    button->performClick(nullptr);
    EXPECT_EQ(1u, target->senders.size());
    EXPECT_EQ(NSControlStateValueOn, button->state());
}

// The key equivalent clicks the button when its window gets the key: only that key, without a
// chord modifier, while the button is enabled and shown.
TEST_F(ButtonTest, TheKeyEquivalentClicksTheButtonOnlyWhenItMayBeClicked) {
    // Keys go to the key window, which a titled window can be.
    Ref<NSWindow> keyWindow = makeWindow(NSMakeRect(300, 300, 240, 120));
    // Moves the button into the key window so the key events reach it.
    keyWindow->contentView()->addSubview(button);
    button->setKeyEquivalent("\r");
    struct Case {
        const char* what;
        std::string key;
        std::uint64_t modifiers;
        bool enabled;
        bool hidden;
        std::size_t actions;
    };
    // Shift is not treated as a chord modifier and still clicks, Command blocks the click, and
    // Escape is a different key.
    for (const Case& c : std::vector<Case>{
             {"Return", "\r", 0, true, false, 1},
             {"Shift-Return", "\r", kHostModifierShift, true, false, 1},
             {"another key", "\x1b", 0, true, false, 0},
             {"Command-Return", "\r", kHostModifierCommand, true, false, 0},
             {"disabled", "\r", 0, false, false, 0},
             {"hidden", "\r", 0, true, true, 0},
         }) {
        button->setEnabled(c.enabled);
        button->setHidden(c.hidden);
        // Cleared for each case, so every count covers a single key press.
        target->senders.clear();
        events.keyDown(keyWindow, c.key, 36, c.modifiers);
        // Drains the queue so any action has been delivered before it is counted.
        drain();
        EXPECT_EQ(c.actions, target->senders.size()) << c.what;
    }
}

// ---- a mouseDown: replaced at run time on the button's own run-time subclass ------------------

Log* replacementLog = nullptr;

// Logs "replacement" before calling through, so the expected log shows the replacement running
// ahead of the whole inherited tracking.
void replacementMouseDown(NSButton* self, NSEvent* event) {
    replacementLog->push_back("replacement");
    // The previous implementation now answers the replacement's selector on the subclass.
    objc::send<void>(self, sel_registerName("test_replacedMouseDown:"), event);
}
// Registered on NSButton, so class_getInstanceMethod finds it on the subclass through inheritance.
OBJC_EXTENSION_METHOD(NSButton, "test_replacedMouseDown:", replacementMouseDown);

TEST_F(ButtonTest, AMouseDownReplacedOnARunTimeSubclassStillTracksTheClick) {
    const char* name = "ButtonTest_SwitchedNSButton";
    Class sub = objc_getClass(name);
    // The class pair is created once per process; later runs find it by name and skip the swap,
    // because class_addMethod would fail once the subclass defines mouseDown: itself.
    if (!sub) {
        sub = objc_allocateClassPair(LoggingButton::staticClass(), name, 0);
        objc_registerClassPair(sub);
        const SEL down = sel_registerName("mouseDown:");
        const SEL replaced = sel_registerName("test_replacedMouseDown:");
        Method original = class_getInstanceMethod(sub, down);
        Method replacement = class_getInstanceMethod(sub, replaced);
        // Adds mouseDown: on the subclass itself, using the replacement's implementation, and
        // leaves LoggingButton's method untouched.
        ASSERT_TRUE(class_addMethod(sub, down, method_getImplementation(replacement),
                                    method_getTypeEncoding(replacement)));
        // The selector test_replacedMouseDown: on the subclass now leads to the original
        // mouseDown: implementation.
        class_replaceMethod(sub, replaced, method_getImplementation(original), method_getTypeEncoding(original));
    }
    replacementLog = &log;
    // Changes the class of this one instance only; other LoggingButtons keep their own mouseDown:.
    object_setClass(button, sub);
    gesture(kInside, {kOutside, kInside}, kInside);
    EXPECT_EQ((Log{"replacement", "down begins", "action", "down returns"}), log);
    // Tracking inside the original implementation still sees the drag out and back in.
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), cell->changes);
    EXPECT_EQ(1u, target->senders.size());
}

// ---- the cell keeps the button's contents -------------------------------------------------------

TEST_F(ButtonTest, AfterSetCellTheCallerRestoresTheContents) {
    Ref<NSImage> image = solidImage(NSMakeSize(12, 12), 1, 0, 0);
    Ref<NSFont> font = NSFont::systemFontOfSize(17);
    button->setTitle("Install");
    button->setImage(image);
    button->setImagePosition(NSImageLeft);
    button->setFont(font);
    button->setAlignment(NSTextAlignmentLeft);
    button->setEnabled(false);
    // Kept so the test can check afterwards that the old cell has let go of the button.
    Ref<NSCell> old = button->cell();

    auto replacement = make<NSButtonCell>();
    button->setCell(replacement);
    EXPECT_EQ(button.get(), replacement->controlView().get());
    EXPECT_FALSE(old->controlView()) << "the old cell lets go of the button";
    // "Button" is the replacement cell's own default title; nothing is carried over from the old
    // cell.
    EXPECT_EQ(NSString("Button"), button->title()) << "a new cell starts with its own values";
    EXPECT_FALSE(button->image());
    EXPECT_EQ(NSNoImage, button->imagePosition());
    EXPECT_TRUE(button->isEnabled());

    button->setImage(image);
    button->setImagePosition(NSImageLeft);
    button->setTitle("Install");
    button->setFont(font);
    button->setAlignment(NSTextAlignmentLeft);
    button->setEnabled(false);
    // The button's setters write through to its current cell, which is the replacement.
    EXPECT_EQ(NSString("Install"), replacement->title());
    EXPECT_EQ(image.get(), replacement->image().get());
    EXPECT_EQ(NSImageLeft, replacement->imagePosition());
    EXPECT_EQ(font.get(), replacement->font().get());
    EXPECT_EQ(NSTextAlignmentLeft, replacement->alignment());
    EXPECT_FALSE(replacement->isEnabled());
    // The font set on the button also shows up in the attributed title's font attribute.
    EXPECT_EQ(font.get(), button->attributedTitle()->attribute(NSFontAttributeName, 0, nullptr).get());
}

// ---- attributed titles ----------------------------------------------------------------------------

// Recolours a title as a title-colour extension does: a mutable copy with the colour and the
// button's font over its whole length.
Ref<NSMutableAttributedString> recoloured(NSAttributedString* title, NSColor* color, NSFont* font) {
    // Edits a mutable copy, so the title passed in is unchanged; on an empty title both ranges
    // have length 0.
    Ref<NSMutableAttributedString> text = title->mutableCopy();
    text->addAttribute(NSForegroundColorAttributeName, color, NSMakeRange(0, text->length()));
    text->addAttribute(NSFontAttributeName, font, NSMakeRange(0, text->length()));
    return text;
}

TEST_F(ButtonTest, AColourSetInTheAttributedTitleReadsBackAsTheSameObject) {
    button->setTitle("Next");
    Ref<NSColor> green = NSColor::colorWithRed(59 / 255.0, 186 / 255.0, 84 / 255.0, 1);
    button->setAttributedTitle(recoloured(button->attributedTitle(), green, button->font()));
    Ref<NSAttributedString> title = button->attributedTitle();
    EXPECT_EQ(NSString("Next"), button->title());
    EXPECT_EQ(green.get(), title->attribute(NSForegroundColorAttributeName, 0, nullptr).get());
    // Index 3 is the last character of "Next", so the colour covers the whole title.
    EXPECT_EQ(green.get(), title->attribute(NSForegroundColorAttributeName, 3, nullptr).get());
    // Colouring the title leaves the alternate title without a colour attribute.
    EXPECT_FALSE(button->attributedAlternateTitle()->attribute(NSForegroundColorAttributeName, 0, nullptr));

    // A new font keeps the colour; a new title is plain again.
    button->setFont(NSFont::systemFontOfSize(20));
    EXPECT_EQ(green.get(), button->attributedTitle()->attribute(NSForegroundColorAttributeName, 0, nullptr).get());
    // A new plain title replaces the attributed one, so the colour is gone.
    button->setTitle("Back");
    EXPECT_FALSE(button->attributedTitle()->attribute(NSForegroundColorAttributeName, 0, nullptr));
}

TEST_F(ButtonTest, TheAlternateTitleCarriesItsOwnColour) {
    button->setAlternateTitle("On");
    Ref<NSColor> white = NSColor::whiteColor();
    button->setAttributedAlternateTitle(recoloured(button->attributedAlternateTitle(), white, button->font()));
    EXPECT_EQ(NSString("On"), button->alternateTitle());
    EXPECT_EQ(white.get(),
              button->attributedAlternateTitle()->attribute(NSForegroundColorAttributeName, 1, nullptr).get());
    // The alternate title's colour does not spread to the main title.
    EXPECT_FALSE(button->attributedTitle()->attribute(NSForegroundColorAttributeName, 0, nullptr));
}

TEST_F(ButtonTest, AnEmptyTitleHasNoColourToRead) {
    button->setTitle("");
    EXPECT_EQ(0u, button->attributedTitle()->length());
    // Index 0 of an empty title carries no colour attribute.
    EXPECT_FALSE(button->attributedTitle()->attribute(NSForegroundColorAttributeName, 0, nullptr));
}

}  // namespace
