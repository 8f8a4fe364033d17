/*
 * Fills a colour inside a rounded, clipped path and redraws at once when a setter gets a new
 * value. Both initialisers end in _initial. Each setter stores its value and calls _reDraw, which
 * marks the view dirty and draws it synchronously. drawRect reads the mask bits and the radius to
 * shape the path.
 */
#include "installer/alertkit/NBConerView.h"

#include "installer/alertkit/NBAlert.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/NSGraphicsContext.h"

OBJC_CLASS_IMPLEMENTATION(NBConerView);

void NBConerView::initWithFrameImpl(NSRect frame) {
    NSView::initWithFrameImpl(frame);
    _initial();
}

bool NBConerView::initWithCoderImpl(NSCoder* coder) {
    if (!NSView::initWithCoderImpl(coder)) return false;
    _initial();
    return true;
}

void NBConerView::_initialImpl() {
    _cornerMasks = 3;
    _backgroundColor = NSColor::whiteColor();
    setWantsLayer(true);
}

void NBConerView::_reDrawImpl() {
    setNeedsDisplay(true);
    display();
}

void NBConerView::setBackgroundColorImpl(NSColor* color) {
    // Compares object identity, so an equal colour in a different object still redraws.
    if (color == _backgroundColor.get()) return;
    _backgroundColor = color;
    _reDraw();
}

void NBConerView::setCornerRadiusImpl(double radius) {
    if (radius == _cornerRadius) return;
    _cornerRadius = radius;
    _reDraw();
}

void NBConerView::setCornerMasksImpl(NSUInteger masks) {
    if (masks == _cornerMasks) return;
    _cornerMasks = masks;
    _reDraw();
}

void NBConerView::drawRectImpl(NSRect rect) {
    NSView::drawRectImpl(rect);
    Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext();
    CGContext* context = current ? current->CGContext() : nullptr;
    if (!context) return;
    // A corner whose bit is clear gets radius 0, which draws a sharp corner. With mask 3 and
    // radius 6, the min-x/min-y and max-x/min-y corners get 6-point arcs and the two max-y corners
    // stay square.
    auto radius = [&](NSUInteger bit) { return (_cornerMasks & bit) ? _cornerRadius : 0.0; };
    const CGFloat minX = CGRectGetMinX(rect), midX = CGRectGetMidX(rect), maxX = CGRectGetMaxX(rect);
    const CGFloat minY = CGRectGetMinY(rect), midY = CGRectGetMidY(rect), maxY = CGRectGetMaxY(rect);
    // The state is saved and restored around the clip so the clip does not stay on the context for
    // later drawing.
    CGContextSaveGState(context);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, minX, midY);
    CGContextAddArcToPoint(context, minX, minY, midX, minY, radius(1));
    CGContextAddArcToPoint(context, maxX, minY, maxX, midY, radius(2));
    CGContextAddArcToPoint(context, maxX, maxY, midX, maxY, radius(8));
    CGContextAddArcToPoint(context, minX, maxY, minX, midY, radius(4));
    CGContextClosePath(context);
    CGContextClip(context);
    if (_backgroundColor) {
        _backgroundColor->set();
        NSRectFill(rect);
    }
    CGContextRestoreGState(context);
}

void NBConerView::_closeImpl(NSObject*) {
    Ref<NSWindow> own = window();
    Ref<NSWindow> main = NBAlert::mainWindow();
    if (own && main) main->endSheet(own.get(), NSModalResponseStop);
}
