/*
 * Draws the close button after the inherited drawing. Hover state comes from a tracking area
 * rebuilt in updateTrackingAreas and toggled by mouseEntered/mouseExited. The pressed flag is set
 * around the inherited mouseDown tracking. Both init paths run setUp, so buttons made in code and
 * from an archive start alike.
 */
#include "installer/alertkit/NBCloseButton.h"

#include <cmath>

#include "platform/graphics/NSBezierPath.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSButtonCell.h"

OBJC_CLASS_IMPLEMENTATION(NBCloseButton);

void NBCloseButton::initWithFrameImpl(NSRect frame) {
    NSButton::initWithFrameImpl(frame);
    setUp();
}

bool NBCloseButton::initWithCoderImpl(NSCoder* coder) {
    if (!NSButton::initWithCoderImpl(coder)) return false;
    setUp();
    return true;
}

void NBCloseButton::setUp() {
    setBordered(false);
    setTitle("");
    Ref<NSCell> c = cell();
    // Only an NSButtonCell has highlightsBy; any other cell is left as it is.
    if (c && c->isKindOfClass(NSButtonCell::staticClass())) {
        static_cast<NSButtonCell*>(c.get())->setHighlightsBy(NSContentsCellMask);
    }
}

bool NBCloseButton::isMouseDownImpl() { return _mouseDown; }
void NBCloseButton::setMouseDownImpl(bool down) { _mouseDown = down; }

NSSize NBCloseButton::intrinsicContentSizeImpl() { return NSMakeSize(12, 12); }

void NBCloseButton::drawRectImpl(NSRect rect) {
    NSButton::drawRectImpl(rect);
    drawCloseButtonWithFrame(rect);
}

void NBCloseButton::drawCloseButtonWithFrameImpl(CGRect frame) {
    const CGFloat w = frame.size.width, h = frame.size.height;
    // For the 12 × 12 frame: each inset is floor(0.4) = 0, each side is floor(11.6) − 0 = 11, and
    // the half-point shift gives an 11 × 11 oval at (0.5, 0.5) from the frame's origin.
    const CGFloat insetX = std::floor(0.03333 * w), insetY = std::floor(0.03333 * h);
    const NSRect oval = NSMakeRect(frame.origin.x + insetX + 0.5, frame.origin.y + insetY + 0.5,
                                   std::floor(0.96667 * w) - insetX, std::floor(0.96667 * h) - insetY);

    const bool pressed = isMouseDown();
    Ref<NSColor> fill = pressed ? NSColor::colorWithCalibratedRed(1.0, 97 / 255.0, 87 / 255.0, 1)
                                : NSColor::colorWithCalibratedRed(0.99, 0.38, 0.36, 1);
    Ref<NSColor> stroke = pressed ? NSColor::colorWithCalibratedRed(226 / 255.0, 70 / 255.0, 64 / 255.0, 1)
                                  : NSColor::colorWithCalibratedRed(0.875, 0.278, 0.267, 1);
    Ref<NSBezierPath> circle = NSBezierPath::bezierPathWithOvalInRect(oval);
    fill->setFill();
    circle->fill();
    stroke->setStroke();
    circle->setLineWidth(0.5);
    circle->stroke();

    // Without hovering, only the filled and outlined circle is drawn.
    if (!mouseHovering()) return;
    auto at = [&](CGFloat fx, CGFloat fy) {
        return NSMakePoint(oval.origin.x + fx * oval.size.width, oval.origin.y + fy * oval.size.height);
    };
    NSColor::blackColor()->setStroke();
    // The end points are fractions of the oval, so the cross scales with the frame.
    for (const auto& [from, to] : {std::pair{at(0.25, 0.78571), at(0.7398, 0.22487)},
                                   std::pair{at(0.75, 0.78571), at(0.25, 0.21429)}}) {
        Ref<NSBezierPath> line = NSBezierPath::bezierPath();
        line->moveToPoint(from);
        line->lineToPoint(to);
        line->setLineWidth(0.5);
        line->stroke();
    }
}

void NBCloseButton::updateTrackingAreasImpl() {
    NSButton::updateTrackingAreasImpl();
    // Removing the old area first keeps areas from piling up on each update.
    if (Ref<NSTrackingArea> previous = trackingArea()) removeTrackingArea(previous.get());
    // With NSTrackingInVisibleRect the given rectangle is ignored and the area follows the visible
    // rectangle, so the zero rectangle is enough.
    auto area = make<NSTrackingArea>(CGRectZero, trackingOptions, this, nullptr);
    setTrackingArea(area);
    addTrackingArea(area.get());
}

void NBCloseButton::mouseEnteredImpl(NSEvent*) {
    setMouseHovering(true);
    setNeedsDisplay(true);
}

void NBCloseButton::mouseExitedImpl(NSEvent*) {
    setMouseHovering(false);
    setNeedsDisplay(true);
}

void NBCloseButton::mouseDownImpl(NSEvent* event) {
    setMouseDown(true);
    setNeedsDisplay(true);
    // The inherited call returns only when the mouse is released, so the pressed colours show for
    // the whole press.
    NSButton::mouseDownImpl(event);
    setMouseDown(false);
    setNeedsDisplay(true);
}
