/*
 * Helpers of the control window fixture: a one-colour image, a white borderless window made in
 * SetUp, and pixel and mouse helpers. Each helper redraws or drains before it answers, so it reads
 * the window's current state.
 */
#include "tests/support/ControlWindowTest.h"

#include <algorithm>
#include <climits>

#include "platform/graphics/NSColor.h"

Ref<NSImage> solidImage(NSSize size, CGFloat red, CGFloat green, CGFloat blue) {
    auto image = make<NSImage>(size);
    // Drawing between lockFocus and unlockFocus goes into the image.
    image->lockFocus();
    NSColor::colorWithRed(red, green, blue, 1)->setFill();
    NSRectFill(NSRect{CGPointZero, size});
    image->unlockFocus();
    return image;
}

void ControlWindowTest::SetUp() {
    HeadlessApplicationTest::SetUp();
    window = makeWindow(NSMakeRect(0, 0, 240, 120), NSWindowStyleMaskBorderless);
    window->setBackgroundColor(NSColor::whiteColor());
    // Serves queued work, so each test starts from a settled window.
    drain();
}

void ControlWindowTest::show(NSView* view) {
    window->contentView()->addSubview(view);
    window->displayIfNeeded();
}

RGBA ControlWindowTest::at(int x, int y) {
    // Redraws first, so pending changes reach the host before the pixel is read.
    window->displayIfNeeded();
    const CGPixelRGBA p = CGPixelRGBA::fromPremultipliedARGB(hostPixel(*backend, window, x, y));
    return RGBA{p.red, p.green, p.blue, p.alpha};
}

int ControlWindowTest::darkestRed(NSRect area) {
    // Starts at 255, which is also the answer for an empty area.
    int darkest = 255;
    // Whole points from the origin up to the max edge, not including it.
    for (int y = static_cast<int>(area.origin.y); y < static_cast<int>(CGRectGetMaxY(area)); ++y) {
        for (int x = static_cast<int>(area.origin.x); x < static_cast<int>(CGRectGetMaxX(area)); ++x) {
            darkest = std::min(darkest, at(x, y).r);
        }
    }
    return darkest;
}

NSRect ControlWindowTest::inkBounds(NSRect area) {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int y = static_cast<int>(area.origin.y); y < static_cast<int>(CGRectGetMaxY(area)); ++y) {
        for (int x = static_cast<int>(area.origin.x); x < static_cast<int>(CGRectGetMaxX(area)); ++x) {
            if (at(x, y).r >= 128) continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    // If no pixel was dark, minX is still INT_MAX and above maxX.
    if (minX > maxX) return NSRect{};
    // Inclusive bounds become a size: dark pixels at x 11 and 12 give a width of 2.
    return NSMakeRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

void ControlWindowTest::gesture(NSPoint down, const std::vector<NSPoint>& path, NSPoint up) {
    events.mouseDown(window, down);
    for (const NSPoint& p : path) events.mouseDragged(window, p);
    events.mouseUp(window, up);
    drain();
}
