/*
 * Exercises a window's title bar in a headless application. Each fixture test builds a titled 400
 * × 300 window with every button flag. It synthesizes clicks and hovers as mouse events at a
 * button's centre in window base coordinates and drains the run loop before checking the window's
 * state. Some tests also render with display() and read the presented pixels back from the
 * backend. They compare colour channels with wide margins rather than exact values, so only clear
 * changes count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/ui/NSScreen.h"
#include "platform/ui/WindowTitleBar.h"
#include "tests/support/ControlWindowTest.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// Titled plus every button's style flag, so the close, minimize and zoom buttons all work; the
// style test below shows what happens when a flag is missing.
constexpr NSWindowStyleMask kAllButtons =
    NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable;

class TitleBar : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        window = makeWindow(NSMakeRect(100, 100, 400, 300), kAllButtons);
    }
    // The middle of a standard button, in window base coordinates.
    NSPoint middleOf(NSWindowButton kind) {
        NSButton* button = window->standardWindowButton(kind);
        // Passing nullptr converts to the window's base coordinates, the space the synthesized
        // mouse events are given in.
        const NSRect r = button->convertRectToView(button->bounds(), nullptr);
        return NSMakePoint(CGRectGetMidX(r), CGRectGetMidY(r));
    }
    // Down and up land on the same point so the button sees a complete click; draining afterwards
    // lets the button's action run before the caller checks the window.
    void click(NSPoint point) {
        events.mouseDown(window, point);
        events.mouseUp(window, point);
        drain();
    }
    // The red, green and blue of the presented pixel at (x, y) points from the top-left.
    std::array<int, 3> pixelAt(int x, int y) {
        // hostPixel reads what the backend presented; red sits in bits 16 to 23, green in 8 to 15
        // and blue in 0 to 7, and any higher bits are dropped.
        const std::uint32_t p = hostPixel(*backend, window, x, y);
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }

    Ref<NSWindow> window;
};

TEST_F(TitleBar, TheStandardButtonsMinimizeZoomAndClose) {
    click(middleOf(NSWindowMiniaturizeButton));
    EXPECT_TRUE(hostWindow(*backend, window)->minimized);

    // Saved so the second zoom can be checked against the frame from before the first.
    const NSRect before = window->frame();
    click(middleOf(NSWindowZoomButton));
    EXPECT_EQ(NSScreen::mainScreen()->visibleFrame(), window->frame());
    EXPECT_TRUE(window->isZoomed());
    click(middleOf(NSWindowZoomButton));
    EXPECT_EQ(before, window->frame()) << "a second zoom puts the window back";
    // After the restore, the bar's y in the window plus the window's own y must sit exactly
    // titleBarHeight below the window's top edge, so the bar stays along the top.
    EXPECT_EQ(CGRectGetMaxY(window->frame()) - NSWindow::titleBarHeight, window->titleBar()->frame().origin.y + window->frame().origin.y);

    click(middleOf(NSWindowCloseButton));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(TitleBar, AnApplicationHidesAndRetargetsButtons) {
    NSButton* zoom = window->standardWindowButton(NSWindowZoomButton);
    const NSPoint zoomAt = middleOf(NSWindowZoomButton);
    zoom->setHidden(true);
    // Hiding the zoom button frees its spot for dragging, while the visible close button still
    // claims its own point.
    EXPECT_TRUE(window->isMovableAtPoint(zoomAt)) << "a hidden button leaves the bar to drag";
    EXPECT_FALSE(window->isMovableAtPoint(middleOf(NSWindowCloseButton)));
    // A click where the hidden button was must not reach it, so the window stays unzoomed.
    click(zoomAt);
    EXPECT_FALSE(window->isZoomed());

    auto recorder = make<ActionRecorder>();
    NSButton* close = window->standardWindowButton(NSWindowCloseButton);
    // The new target and action replace the close behaviour, so the recorder gets the click and
    // the window stays visible.
    close->setTarget(recorder);
    close->setAction(sel_registerName("clicked:"));
    // The window moves and drains before the click, so the retarget must survive whatever the move
    // does to the bar.
    window->setFrameOrigin(NSMakePoint(150, 120));
    drain();
    click(middleOf(NSWindowCloseButton));
    ASSERT_EQ(1u, recorder->senders.size());
    EXPECT_EQ(close, recorder->senders[0].get()) << "moving the window keeps the button's new target";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TitleBar, TheStyleDecidesWhichButtonsWork) {
    auto plain = makeWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    ASSERT_TRUE(plain->standardWindowButton(NSWindowCloseButton));
    // Without the closable flag the close button still exists but is disabled.
    EXPECT_FALSE(plain->standardWindowButton(NSWindowCloseButton)->isEnabled());
    // The events go straight through events here because middleOf only reads the fixture's window,
    // not this one.
    events.mouseDown(plain, NSMakePoint(16, 114));
    events.mouseUp(plain, NSMakePoint(16, 114));
    drain();
    EXPECT_TRUE(plain->isVisible()) << "a window that is not closable stays";

    // Dropping to borderless removes the bar and its buttons; a window made borderless from the
    // start has no buttons either.
    plain->setStyleMask(NSWindowStyleMaskBorderless);
    EXPECT_FALSE(plain->standardWindowButton(NSWindowCloseButton));
    EXPECT_FALSE(plain->titleBar());
    auto borderless = make<NSWindow>(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
    EXPECT_FALSE(borderless->standardWindowButton(NSWindowZoomButton));
}

TEST_F(TitleBar, TheButtonsShowWhatTheyDoWhileTheMouseIsOverThem) {
    auto* close = static_cast<WindowTitleBarButton*>(window->standardWindowButton(NSWindowCloseButton));
    const NSPoint middle = middleOf(NSWindowCloseButton);
    // Row 14 from the top is the same row the colour test samples the buttons on.
    const int x = static_cast<int>(middle.x), y = 14;
    window->display();
    // The close button with no glyph, kept to compare against both while hovering and after
    // leaving.
    const auto plain = pixelAt(x, y);
    events.mouseMoved(window, middle);
    drain();
    EXPECT_TRUE(close->showsGlyph());
    // Hovering one button reveals the glyphs on the others as well; zoom is checked here.
    EXPECT_TRUE(static_cast<WindowTitleBarButton*>(window->standardWindowButton(NSWindowZoomButton))->showsGlyph());
    window->display();
    // The glyph must lower the red channel at that pixel by more than 60.
    EXPECT_LT(pixelAt(x, y)[0], plain[0] - 60) << "a dark cross over the red";

    // Moving away from the buttons hides the glyphs, and the pixel must return to its exact
    // earlier value.
    events.mouseMoved(window, NSMakePoint(200, 100));
    drain();
    EXPECT_FALSE(close->showsGlyph());
    window->display();
    EXPECT_EQ(plain, pixelAt(x, y));
}

TEST_F(TitleBar, TheBarShowsTheTitleAndColouredButtons) {
    // A white background makes the empty bar's sample a baseline to measure the title's darkness
    // against.
    window->setBackgroundColor(NSColor::whiteColor());
    window->display();
    const auto emptyBar = pixelAt(200, 14);
    window->setTitle("Velmo");
    window->display();
    int darkest = 255;
    // Scans a 40 × 20 box around the bar's middle for the darkest red value, since any single text
    // pixel is enough.
    for (int x = 180; x < 220; ++x) {
        for (int y = 4; y < 24; ++y) darkest = std::min(darkest, pixelAt(x, y)[0]);
    }
    EXPECT_LT(darkest, emptyBar[0] - 100) << "the title is drawn in the middle of the bar";

    const auto close = pixelAt(static_cast<int>(middleOf(NSWindowCloseButton).x), 14);
    // Each channel must beat the other by 80, so only a clearly coloured button passes.
    EXPECT_GT(close[0], close[1] + 80) << "close is red";
    const auto zoom = pixelAt(static_cast<int>(middleOf(NSWindowZoomButton).x), 14);
    EXPECT_GT(zoom[1], zoom[0] + 80) << "zoom is green";
}

}  // namespace
