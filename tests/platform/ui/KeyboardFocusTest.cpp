// The keyboard in a window: Tab and Shift+Tab through the key views in reading order, Space on
// the focused button, Escape up the responder chain, the focus ring only for keyboard focus, and
// Ctrl+Q asking the delegate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/NSColor.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSButton.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/HostWindows.h"

namespace {

// Counts the actions of the buttons aimed at it.
class ButtonTarget : public NSObject {
    OBJC_CLASS(ButtonTarget, NSObject)
public:
    OBJC_METHOD(void, pressed, "pressed:", NSObject*)
    std::vector<std::string> presses;
};
OBJC_CLASS_IMPLEMENTATION(ButtonTarget);
// Records each sender's title in order; the sender is cast to NSButton, so only buttons may aim at
// this target.
void ButtonTarget::pressedImpl(NSObject* sender) {
    presses.push_back(static_cast<NSButton*>(sender)->title().UTF8String());
}

// A content view that hears cancelOperation: (Escape) from below.
class CancellingView : public NSView {
    OBJC_CLASS(CancellingView, NSView)
public:
    using NSView::NSView;
    // Counts the Escapes that reach the content view, which every button's chain passes through as
    // their superview.
    OBJC_METHOD(void, cancelOperation, "cancelOperation:", NSObject*)
    int cancels = 0;
};
OBJC_CLASS_IMPLEMENTATION(CancellingView);
void CancellingView::cancelOperationImpl(NSObject*) { ++cancels; }

// An application delegate that answers applicationShouldTerminate: as told.
class QuitDelegate : public NSObject {
    OBJC_CLASS(QuitDelegate, NSObject)
public:
    // reply starts as NSTerminateCancel, so the first Ctrl+Q is refused; asked counts how often
    // the delegate was consulted.
    OBJC_METHOD(NSApplicationTerminateReply, applicationShouldTerminate, "applicationShouldTerminate:", NSObject*)
    NSApplicationTerminateReply reply = NSTerminateCancel;
    int asked = 0;
};
OBJC_CLASS_IMPLEMENTATION(QuitDelegate);
NSApplicationTerminateReply QuitDelegate::applicationShouldTerminateImpl(NSObject*) {
    ++asked;
    return reply;
}

// Modifier flags passed with each key event: kShift turns Tab into Shift+Tab, kControl makes
// Ctrl+Space and Ctrl+Q.
constexpr std::uint64_t kShift = 1 << 17;
constexpr std::uint64_t kControl = 1 << 18;

class KeyboardFocus : public HeadlessApplicationTest {
protected:
    // Two rows of buttons, added out of reading order: "one" and "two" at the top (two a little
    // lower but on the same row), "three" below; a disabled and a hidden button in the rows.
    void SetUp() override {
        // The base SetUp runs first so the application exists before the window is made.
        HeadlessApplicationTest::SetUp();
        window = makeWindow(NSMakeRect(0, 0, 300, 200));
        window->setBackgroundColor(NSColor::whiteColor());
        content = make<CancellingView>(NSMakeRect(0, 0, 300, 200));
        window->setContentView(content);
        // Added in the reverse of reading order, so the Tab order cannot come from subview order;
        // y grows upward, so three at 40 is the lower row, and two at 136 shares the top row with
        // one at 140.
        three = addButton("three", NSMakeRect(20, 40, 100, 30));
        two = addButton("two", NSMakeRect(160, 136, 100, 30));
        one = addButton("one", NSMakeRect(20, 140, 100, 30));
        // These two stand in the rows but must never take the focus; no reference is kept.
        addButton("disabled", NSMakeRect(160, 40, 100, 30))->setEnabled(false);
        addButton("hidden", NSMakeRect(160, 90, 100, 30))->setHidden(true);
        nextFrame();
    }
    Ref<NSButton> addButton(const char* title, NSRect frame) {
        auto button = make<NSButton>(frame);
        button->setTitle(title);
        // Every button shares the one target, which is already made because member initializers
        // run before SetUp.
        button->setTarget(target);
        button->setAction(sel_registerName("pressed:"));
        content->addSubview(button);
        return button;
    }
    // Sends both halves of the key press and drains the queue, so the key is handled before the
    // caller looks at focus or presses.
    void key(const char* characters, std::uint64_t modifiers = 0) {
        events.keyDown(window, characters, 0, modifiers);
        events.keyUp(window, characters, 0, modifiers);
        drain();
    }
    std::string focused() const {
        Ref<NSResponder> responder = window->firstResponder();
        // Any first responder that is not a button, such as the window itself, reads as "(none)".
        return responder->isKindOfClass(NSButton::staticClass())
                   ? static_cast<NSButton*>(responder.get())->title().UTF8String()
                   : "(none)";
    }
    // Pixels of the focus colour in a band 2…5 points outside the button's frame.
    int ringPixelsAround(NSButton* button) {
        Ref<NSColor> ring = NSColor::keyboardFocusIndicatorColor();
        const auto close = [](std::uint32_t channel, CGFloat wanted) {
            // A channel matches when within 8 of the wanted value on a 0…255 scale; a wanted 0.5
            // gives 127, so 119 to 135 pass.
            return std::abs(static_cast<int>(channel & 0xff) - static_cast<int>(wanted * 255)) <= 8;
        };
        const NSRect frame = button->frame();
        const int left = static_cast<int>(frame.origin.x), right = static_cast<int>(CGRectGetMaxX(frame));
        // Host rows count from the top of the window's frame, title bar included.
        const int height = static_cast<int>(window->frame().size.height);
        // The frame is flipped into host rows: a button spanning y 140 to 170 in a frame of height
        // H covers rows H−170 to H−140.
        const int top = height - static_cast<int>(CGRectGetMaxY(frame)), bottom = height - static_cast<int>(frame.origin.y);
        int found = 0;
        for (int y = top - 6; y < bottom + 6; ++y) {
            for (int x = left - 6; x < right + 6; ++x) {
                // Pixels within one point of the frame are skipped, so the button's own edge is
                // not taken for ring.
                const bool inBand = x < left - 1 || x >= right + 1 || y < top - 1 || y >= bottom + 1;
                if (!inBand) continue;
                // hostPixel gives ARGB; shifting by 16 and 8 and masking in close picks red, green
                // and blue.
                const std::uint32_t argb = hostPixel(*backend, window, x, y);
                if (close(argb >> 16, ring->redComponent()) && close(argb >> 8, ring->greenComponent()) &&
                    close(argb, ring->blueComponent())) {
                    ++found;
                }
            }
        }
        return found;
    }

    Ref<NSWindow> window;
    Ref<CancellingView> content;
    Ref<ButtonTarget> target = make<ButtonTarget>();
    Ref<NSButton> one, two, three;
};

TEST_F(KeyboardFocus, TabAndShiftTabWalkTheEnabledShownControlsInReadingOrderAndWrap) {
    std::vector<std::string> forward;
    for (int i = 0; i < 4; ++i) {
        key("\t");
        forward.push_back(focused());
    }
    // The fourth Tab wraps to the first key view; the disabled and hidden buttons never appear.
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three", "one"}), forward);

    std::vector<std::string> backward;
    for (int i = 0; i < 4; ++i) {
        key("\t", kShift);
        backward.push_back(focused());
    }
    // Shift+Tab from "one" runs backward and wraps to the last key view.
    EXPECT_EQ((std::vector<std::string>{"three", "two", "one", "three"}), backward);
    EXPECT_TRUE(target->presses.empty());
}

TEST_F(KeyboardFocus, DisablingTheFocusedControlGivesTheFocusBackToTheWindow) {
    key("\t");
    ASSERT_EQ("one", focused());
    // The focus returns to the window, so Space presses nothing; the next Tab lands on "two"
    // because "one" is now disabled and skipped.
    one->setEnabled(false);
    EXPECT_EQ("(none)", focused());
    key(" ");
    EXPECT_TRUE(target->presses.empty());
    key("\t");
    EXPECT_EQ("two", focused());
}

TEST_F(KeyboardFocus, SpacePressesTheFocusedButtonAndReturnTheDefaultOne) {
    // Return becomes three's key equivalent, so it presses three even while two holds the focus.
    three->setKeyEquivalent("\r");
    key(" ");
    EXPECT_TRUE(target->presses.empty()) << "nothing has the focus yet";
    key("\t");
    key("\t");
    // Two Tabs focus "two"; Space presses it and Return presses the default button, three.
    key(" ");
    key("\r");
    EXPECT_EQ((std::vector<std::string>{"two", "three"}), target->presses);
    // "two" still has the focus, yet Space with Control held must not press it.
    key(" ", kControl);
    EXPECT_EQ(2U, target->presses.size()) << "Ctrl+Space is no press";
}

TEST_F(KeyboardFocus, EscapeSendsCancelOperationUpTheChainWithOrWithoutAFocusedView) {
    // With no view focused, Escape still reaches the content view.
    key("\x1b");
    EXPECT_EQ(1, content->cancels);
    key("\t");
    ASSERT_EQ("one", focused());
    key("\x1b");
    EXPECT_EQ(2, content->cancels);
    EXPECT_TRUE(target->presses.empty());
}

TEST_F(KeyboardFocus, TheRingShowsForKeyboardFocusOnlyAndFollowsIt) {
    EXPECT_EQ(0, ringPixelsAround(one));
    key("\t");
    nextFrame();
    EXPECT_GT(ringPixelsAround(one), 100);
    EXPECT_EQ(0, ringPixelsAround(two));

    key("\t");
    nextFrame();
    EXPECT_EQ(0, ringPixelsAround(one));
    EXPECT_GT(ringPixelsAround(two), 100);

    // The point lies inside three's frame (x 20 to 120, y 40 to 70).
    events.click(window, NSMakePoint(60, 55));
    drain();
    nextFrame();
    EXPECT_EQ("three", focused()) << "a click focuses";
    EXPECT_EQ(0, ringPixelsAround(three)) << "but shows no ring";
    EXPECT_EQ(0, ringPixelsAround(two));
}

TEST_F(KeyboardFocus, ControlQAsksTheDelegateWhichMayKeepTheApplicationRunning) {
    auto delegate = make<QuitDelegate>();
    NSApp()->setDelegate(delegate);
    // The Cancel reply keeps the application running after the delegate was asked once.
    key("q", kControl);
    EXPECT_EQ(1, delegate->asked);
    EXPECT_FALSE(NSApp()->isTerminated());

    delegate->reply = NSTerminateNow;
    key("q", kControl);
    EXPECT_EQ(2, delegate->asked);
    EXPECT_TRUE(NSApp()->isTerminated());
    // Clears the delegate so later tests start without this QuitDelegate.
    NSApp()->setDelegate(nullptr);
}

}  // namespace
