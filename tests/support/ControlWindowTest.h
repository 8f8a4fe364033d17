#pragma once

// The window fixture of control and view tests: a white window with pixel access and mouse
// gestures; and images of one colour.

#include <vector>

#include "platform/graphics/NSImage.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/RGBA.h"

inline constexpr RGBA kWhite{255, 255, 255, 255};
inline constexpr RGBA kRed{255, 0, 0, 255};
inline constexpr RGBA kBlue{0, 0, 255, 255};

// An image of `size` points filled with one opaque colour.
Ref<NSImage> solidImage(NSSize size, CGFloat red, CGFloat green, CGFloat blue);

// A borderless white window of 240 × 120 points on screen, its content view holding the control
// under test.
class ControlWindowTest : public HeadlessApplicationTest {
protected:
    void SetUp() override;

    // Adds the view to the content view and draws the window.
    void show(NSView* view);
    // The pixel at (x, y) points from the window's top-left corner.
    RGBA at(int x, int y);
    // The darkest red component over a rectangle of the window (points from the top-left).
    int darkestRed(NSRect area);
    // The smallest rectangle (points from the top-left) holding every pixel of `area` whose red
    // component is below 128: where dark text was drawn. Empty when there is none.
    NSRect inkBounds(NSRect area);
    // A press at `down`, drags through `path`, a release at `up` (window base coordinates), served
    // to the end.
    void gesture(NSPoint down, const std::vector<NSPoint>& path, NSPoint up);
    void click(NSPoint point) { gesture(point, {}, point); }

    Ref<NSWindow> window;
};
