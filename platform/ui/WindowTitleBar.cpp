/*
 * Implements a title bar view with three round window buttons at its left and the window title
 * centred across it. Each button has an action, a style bit that enables it and a colour, all
 * taken from a table indexed by its NSWindowButton kind. The buttons are sent their target by
 * attachToWindow and their enabled state by enableButtonsForStyle. One tracking area over the
 * three buttons switches all their glyphs on while the pointer is inside it and off when it
 * leaves.
 */
#include "platform/ui/WindowTitleBar.h"

#include <cmath>

#include "platform/graphics/NSBezierPath.h"
#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSGraphicsContext.h"
#include "platform/text/NSFont.h"
#include "platform/text/NSStringDrawing.h"

OBJC_CLASS_IMPLEMENTATION(WindowTitleBarButton);
OBJC_CLASS_IMPLEMENTATION(WindowTitleBar);

namespace {

// With these, the button of kind k sits at x = 10 + k × (diameter + 8), so the buttons are 8
// points apart.
constexpr CGFloat kFirstButtonX = 10;
constexpr CGFloat kButtonSpacing = 8;

// What each button does and looks like, by NSWindowButton: its action on the window, the style
// bit that enables it, and its colour (red, amber and green, as people expect of these three).
struct ButtonTraits {
    const char* action;
    NSWindowStyleMask styleBit;
    CGFloat red, green, blue;
};

// Read with at(kind), so the rows follow the close, miniaturize and zoom kinds in order; at()
// throws for a kind past the third.
constexpr std::array<ButtonTraits, 3> kButtonTraits{{
    {"performClose:", NSWindowStyleMaskClosable, 0.99, 0.37, 0.34},
    {"miniaturize:", NSWindowStyleMaskMiniaturizable, 0.99, 0.74, 0.18},
    {"zoom:", NSWindowStyleMaskResizable, 0.16, 0.78, 0.25},
}};

}  // namespace

WindowTitleBarButton::WindowTitleBarButton(NSWindowButton kind, NSRect frame) : NSButton(frame), kind_(kind) {
    setBordered(false);
    setTitle(NSString());
}

void WindowTitleBarButton::drawRectImpl(NSRect) {
    Ref<NSWindow> w = window();
    // Colour only for an enabled button in the key window; any other state draws a plain light
    // grey circle.
    const bool active = isEnabled() && w && w->isKeyWindow();
    const bool pressed = cell() && cell()->isHighlighted();
    const ButtonTraits& look = kButtonTraits.at(kind_);
    // While the cell is highlighted, the colour is darkened to 80% of each component.
    const CGFloat shade = pressed ? 0.8 : 1;
    Ref<NSColor> fill = active ? NSColor::colorWithSRGBRed(look.red * shade, look.green * shade, look.blue * shade, 1)
                               : NSColor::colorWithWhite(0.8, 1);
    const NSRect b = bounds();
    // The circle is centred in the bounds and always `diameter` across, whatever the bounds size.
    const NSRect circle = NSMakeRect(CGRectGetMidX(b) - diameter / 2, CGRectGetMidY(b) - diameter / 2, diameter, diameter);
    // A hairline rim: the circle in a darker shade under the colour inset by half a point (two
    // fills cost less than a stroke).
    NSColor::colorWithWhite(0, 0.15)->setFill();
    NSBezierPath::bezierPathWithOvalInRect(circle)->fill();
    fill->setFill();
    NSBezierPath::bezierPathWithOvalInRect(CGRectInset(circle, 0.5, 0.5))->fill();
    // A glyph shows only during hover, and never on a disabled button.
    if (!showsGlyph_ || !isEnabled()) return;
    // The glyph: a cross, a bar or a plus, in dark strokes across the middle.
    const CGFloat arm = diameter * 0.22, cx = CGRectGetMidX(b), cy = CGRectGetMidY(b);
    Ref<NSBezierPath> glyph = NSBezierPath::bezierPath();
    if (kind_ == NSWindowCloseButton) {
        glyph->moveToPoint(NSMakePoint(cx - arm, cy - arm));
        glyph->lineToPoint(NSMakePoint(cx + arm, cy + arm));
        glyph->moveToPoint(NSMakePoint(cx - arm, cy + arm));
        glyph->lineToPoint(NSMakePoint(cx + arm, cy - arm));
    } else {
        // Miniaturize gets this bar alone; zoom adds a vertical bar through the centre, making a
        // plus.
        glyph->moveToPoint(NSMakePoint(cx - arm * 1.2, cy));
        glyph->lineToPoint(NSMakePoint(cx + arm * 1.2, cy));
        if (kind_ == NSWindowZoomButton) {
            glyph->moveToPoint(NSMakePoint(cx, cy - arm * 1.2));
            glyph->lineToPoint(NSMakePoint(cx, cy + arm * 1.2));
        }
    }
    NSColor::colorWithWhite(0, 0.55)->setStroke();
    glyph->setLineWidth(1.2);
    glyph->stroke();
}

void WindowTitleBarButton::setShowsGlyph(bool shows) {
    // An unchanged value skips the redraw, since enter and exit reach all three buttons at once.
    if (shows == showsGlyph_) return;
    showsGlyph_ = shows;
    setNeedsDisplay(true);
}

WindowTitleBar::WindowTitleBar() {
    for (NSWindowButton kind : {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton}) {
        const CGFloat x = kFirstButtonX + static_cast<CGFloat>(kind) * (WindowTitleBarButton::diameter + kButtonSpacing);
        // Vertically centred in the title bar height.
        const NSRect frame = NSMakeRect(x, (NSWindow::titleBarHeight - WindowTitleBarButton::diameter) / 2,
                                        WindowTitleBarButton::diameter, WindowTitleBarButton::diameter);
        auto button = make<WindowTitleBarButton>(kind, frame);
        button->setAction(sel_registerName(kButtonTraits.at(kind).action));
        addSubview(button);
        buttons_.at(kind) = button;
    }
    // Over the three buttons, whatever window is key: the glyphs show on hover.
    const NSRect group = CGRectUnion(buttons_.front()->frame(), buttons_.back()->frame());
    // The area extends 2 points past the buttons on every side. NSTrackingActiveAlways keeps hover
    // working while the window is not key.
    addTrackingArea(make<NSTrackingArea>(CGRectInset(group, -2, -2),
                                         NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways, this, nullptr));
}

void WindowTitleBar::mouseEnteredImpl(NSEvent*) {
    for (const auto& button : buttons_) button->setShowsGlyph(true);
}

void WindowTitleBar::mouseExitedImpl(NSEvent*) {
    for (const auto& button : buttons_) button->setShowsGlyph(false);
}

void WindowTitleBar::attachToWindow(NSWindow* window) {
    // The window becomes the buttons' target, so a click sends performClose:, miniaturize: or
    // zoom: to it.
    for (const auto& button : buttons_) button->setTarget(window);
    setWindow(window);
    setNeedsDisplay(true);
}

void WindowTitleBar::enableButtonsForStyle(NSWindowStyleMask style) {
    // Zoom is tied to the resizable bit; a missing bit disables the button and so hides its glyph.
    for (const auto& button : buttons_) button->setEnabled((style & kButtonTraits.at(button->kind()).styleBit) != 0);
}

void WindowTitleBar::drawRectImpl(NSRect) {
    const NSRect b = bounds();
    NSColor::colorWithWhite(backgroundWhite, 1)->setFill();
    NSRectFill(b);
    NSColor::colorWithWhite(separatorWhite, 1)->setFill();
    // A one-point separator line along the edge at y 0, across the full width.
    NSRectFill(NSMakeRect(0, 0, b.size.width, 1));

    Ref<NSWindow> w = window();
    // Without a window or a title, only the background and separator are drawn.
    if (!w || w->title().length() == 0) return;
    const NSAttributeDictionary attributes{
        {NSFontAttributeName, NSFont::systemFontOfSize(titleFontSize)},
        {NSForegroundColorAttributeName, w->isKeyWindow() ? NSColor::labelColor() : NSColor::secondaryLabelColor()}};
    const NSSize size = NSStringDrawing::sizeWithAttributes(w->title(), attributes);
    // The title is centred and floored to whole points: a 120-point title in a 400-point bar
    // starts at x 140.
    NSStringDrawing::drawAtPoint(w->title(), NSMakePoint(std::floor((b.size.width - size.width) / 2),
                                                         std::floor((b.size.height - size.height) / 2)),
                                 attributes);
}
