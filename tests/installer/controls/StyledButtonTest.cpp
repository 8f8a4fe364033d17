// The green primary button and the outlined secondary one: layer and title colours in each state,
// and the title colour a new title or font leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZRKit/NSButton+TitleColor.h"
#include "installer/controls/BorderButton.h"
#include "installer/controls/ThemeButton.h"
#include "tests/support/ControlWindowTest.h"

namespace {

using StyledButtons = ControlWindowTest;

// Components out of 255, rounded; -1 for no colour.
struct Rgb {
    // Each component defaults to -1, so kNone matches no real colour and stands for a null one.
    int r = -1, g = -1, b = -1;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << "(" << c.r << "," << c.g << "," << c.b << ")";
    }
};
constexpr Rgb kNone{};
// Scales a 0–1 component to 0–255 and rounds it: 0.8 gives 204, 0.4 gives 102, and 0.5 gives
// 127.5, which lround takes to 128.
int to255(CGFloat v) { return static_cast<int>(std::lround(v * 255)); }
// A null CGColor maps to kNone, so a layer with no colour can still be compared.
Rgb rgb(const CGColor* c) { return c ? Rgb{to255(c->red()), to255(c->green()), to255(c->blue())} : kNone; }
Rgb rgb(const NSColor* c) {
    return c ? Rgb{to255(c->redComponent()), to255(c->greenComponent()), to255(c->blueComponent())} : kNone;
}
// Only a colour that exists and has zero alpha counts as clear; a null colour is not clear.
bool isClear(const CGColor* c) { return c && c->alpha() == 0; }

enum class State { normal, hovered, pressed, disabled };

// Sets the title first and then initialises the button at (20, 40), 100 × 30, the frame the pixel
// test below relies on.
template <class Button>
Ref<Button> styledButton() {
    auto button = make<Button>();
    button->setTitle("Install");
    button->initWithFrame(NSMakeRect(20, 40, 100, 30));
    return button;
}

// Puts a button into a state by calling the status methods directly, with no mouse events;
// disabled goes through setEnabled(false) instead. Callers must pass a VelmoButton subclass, since
// static_cast checks nothing.
void enter(NSButton* button, State state) {
    auto* velmo = static_cast<VelmoButton*>(button);
    switch (state) {
        case State::normal: velmo->normalStatus(); break;
        case State::hovered: velmo->hoverStatus(); break;
        case State::pressed: velmo->mouseDownStatus(); break;
        case State::disabled: velmo->setEnabled(false); break;
    }
}

}  // namespace

TEST_F(StyledButtons, ThemeButtonColoursByState) {
    struct Case {
        State state;
        Rgb background, title;
    };
    const Rgb white{255, 255, 255};
    // The ThemeButton's green darkens from normal (59, 186, 84) to hovered to pressed, and the
    // title stays white. Disabled gives a light grey fill and a 0.8 white title (204).
    for (const Case& c : {Case{State::normal, {59, 186, 84}, white}, Case{State::hovered, {28, 170, 56}, white},
                          Case{State::pressed, {0, 140, 28}, white}, Case{State::disabled, {230, 230, 230}, {204, 204, 204}}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Ref<ThemeButton> button = styledButton<ThemeButton>();
        enter(button, c.state);
        EXPECT_EQ(c.background, rgb(button->layer()->backgroundColor().get()));
        EXPECT_EQ(c.title, rgb(TitleColor::titleColor(button).get()));
        // The corner radius is 5 in every state.
        EXPECT_EQ(5, button->layer()->cornerRadius());
    }
}

TEST_F(StyledButtons, ThemeButtonRecoloursANewTitleOneShadeLighterWhenDisabled) {
    Ref<ThemeButton> button = styledButton<ThemeButton>();
    button->setEnabled(false);
    EXPECT_EQ((Rgb{204, 204, 204}), rgb(TitleColor::titleColor(button).get())) << "the disabled look: 0.8";
    // A title set while disabled comes out 206, one step lighter than the 204 the disabled state
    // gave it.
    button->setTitle("Retry");
    EXPECT_EQ((Rgb{206, 206, 206}), rgb(TitleColor::titleColor(button).get())) << "after a title: 206/255";
    // Enabling again and setting a font bring back the white title, and the title text itself
    // survives the font change.
    button->setEnabled(true);
    button->setFont(NSFont::systemFontOfSize(15));
    EXPECT_EQ((Rgb{255, 255, 255}), rgb(TitleColor::titleColor(button).get()));
    EXPECT_EQ(NSString("Retry"), button->title());
}

TEST_F(StyledButtons, BorderButtonOutlinesByStateAndFillsWhilePressed) {
    struct Case {
        State state;
        bool clearBackground;
        Rgb background, border;
        CGFloat borderWidth;
        Rgb title;
    };
    const Rgb green{59, 186, 84}, light{230, 230, 230};
    // The BorderButton is clear with a 1-point outline in every state but pressed. Pressed fills
    // green, drops the border width to 0 and turns the title white. Hovering turns both outline
    // and title green.
    for (const Case& c : {Case{State::normal, true, kNone, light, 1, {102, 102, 102}},
                          Case{State::hovered, true, kNone, green, 1, green},
                          Case{State::pressed, false, green, green, 0, {255, 255, 255}},
                          Case{State::disabled, true, kNone, light, 1, {204, 204, 204}}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Ref<BorderButton> button = styledButton<BorderButton>();
        if (c.state == State::pressed) button->hoverStatus();  // pressed keeps the border colour it had
        enter(button, c.state);
        CALayer* layer = button->layer();
        // Clear states are checked by alpha rather than RGB, since a clear colour's components
        // tell nothing.
        if (c.clearBackground) {
            EXPECT_TRUE(isClear(layer->backgroundColor().get()));
        } else {
            EXPECT_EQ(c.background, rgb(layer->backgroundColor().get()));
        }
        EXPECT_EQ(c.border, rgb(layer->borderColor().get()));
        EXPECT_EQ(c.borderWidth, layer->borderWidth());
        EXPECT_EQ(c.title, rgb(TitleColor::titleColor(button).get()));
    }
}

TEST_F(StyledButtons, BorderButtonsNewTitleIsGreyWhateverTheState) {
    // Whatever the state, a new title gets the normal grey 102 (0.4 × 255), so the state's title
    // colour is lost until the next status change.
    for (State state : {State::hovered, State::disabled, State::pressed}) {
        SCOPED_TRACE(static_cast<int>(state));
        Ref<BorderButton> button = styledButton<BorderButton>();
        enter(button, state);
        button->setTitle("Later");
        EXPECT_EQ((Rgb{102, 102, 102}), rgb(TitleColor::titleColor(button).get()));
    }
}

// Seen on the screen: hovering a green button darkens it; the colours follow real pointer moves.
TEST_F(StyledButtons, ThePointerChangesTheLookOnTheScreen) {
    Ref<ThemeButton> button = styledButton<ThemeButton>();
    show(button);
    // The button spans y 40–70 and x 20–120; with rows counted from the top of the 120-high
    // window, row 120 − 45 is y 45, just inside its lower-left corner.
    const RGBA normal = at(25, 120 - 45);
    // (60, 55) is inside the button. The drain lets the pointer's entry and the redraw happen
    // before the same pixel is read again.
    events.mouseMoved(window, NSMakePoint(60, 55));
    drain();
    const RGBA hovered = at(25, 120 - 45);
    EXPECT_EQ((RGBA{59, 186, 84, 255}), normal);
    EXPECT_EQ((RGBA{28, 170, 56, 255}), hovered);
}
