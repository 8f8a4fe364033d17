#pragma once

// A drawing context in the native model: a current path, a graphics state (transform, clip,
// fill and stroke colours, line width, alpha, blend mode) saved and restored as a stack, and
// drawing operations that paint into a target. It draws with cairo; the target is a bitmap made
// here (tests, screenshots, layers, images drawn into) or a cairo context a backend hands over.
//
// User space is the native unflipped one: origin at the bottom left, y up, in points; a bitmap
// context of scale s maps one point to s pixels. The view layer flips the transform for flipped
// views. Pixels are read back in rows top first, as images store them.
//
// Fills, clears, rectangle fills and images are composited only inside their shape, whatever
// the blend mode (as natively). Strokes follow cairo's rule, under which the destination-based
// modes (source in and out, destination in and atop) also clear around the stroke.

#include <memory>
#include <string>

#include "platform/graphics/CGAffineTransform.h"
#include "platform/graphics/CGColor.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/CGMutablePath.h"

// The native blend modes, by their native values.
enum CGBlendMode : std::int32_t {
    kCGBlendModeNormal = 0,
    kCGBlendModeMultiply,
    kCGBlendModeScreen,
    kCGBlendModeOverlay,
    kCGBlendModeDarken,
    kCGBlendModeLighten,
    kCGBlendModeColorDodge,
    kCGBlendModeColorBurn,
    kCGBlendModeSoftLight,
    kCGBlendModeHardLight,
    kCGBlendModeDifference,
    kCGBlendModeExclusion,
    kCGBlendModeHue,
    kCGBlendModeSaturation,
    kCGBlendModeColor,
    kCGBlendModeLuminosity,
    kCGBlendModeClear,
    kCGBlendModeCopy,
    kCGBlendModeSourceIn,
    kCGBlendModeSourceOut,
    kCGBlendModeSourceAtop,
    kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn,
    kCGBlendModeDestinationOut,
    kCGBlendModeDestinationAtop,
    kCGBlendModeXOR,
    // Drawn as multiply: cairo has no operator for max(0, S + D − 1).
    kCGBlendModePlusDarker,
    kCGBlendModePlusLighter,
};

enum CGPathDrawingMode : std::int32_t {
    kCGPathFill = 0,
    kCGPathEOFill,
    kCGPathStroke,
    kCGPathFillStroke,
    kCGPathEOFillStroke,
};

enum CGLineCap : std::int32_t { kCGLineCapButt = 0, kCGLineCapRound, kCGLineCapSquare };
enum CGLineJoin : std::int32_t { kCGLineJoinMiter = 0, kCGLineJoinRound, kCGLineJoinBevel };

class PLATFORM_API CGContext : public NSObject {
    OBJC_CLASS(CGContext, NSObject)
public:
    // A context over a new, fully transparent bitmap of widthPixels × heightPixels; user space is
    // (widthPixels / scale) × (heightPixels / scale) points. Throws std::invalid_argument for
    // sizes below 1 or a scale that is not positive.
    static Ref<CGContext> bitmapContext(int widthPixels, int heightPixels, CGFloat scale = 1);

    ~CGContext() override;

    // The cairo context (a cairo_t*) for the text and layer code inside libplatform, which draws
    // with cairo directly; it carries the current transform and clip. Code that changes its state
    // must save and restore it.
    void* cairoContext() const;
    // Points to pixels of the target (2 on a HiDPI surface).
    CGFloat scale() const;

    // Bitmap read-back. The size of the target in pixels (0 when it is no bitmap).
    int pixelsWide() const;
    int pixelsHigh() const;
    // The pixel in column x of row `row` (row 0 at the top of the bitmap); throws
    // std::out_of_range outside the bitmap or when the target is no bitmap.
    CGPixelRGBA pixelAt(int x, int row) const;
    // Writes the target as a PNG file. NO when the target is no bitmap or the file cannot be
    // written; `error` then names the file and what failed.
    bool writePNG(const std::string& path, std::string* error = nullptr) const;

private:
    friend struct CGContextAccess;
    struct State;
    explicit CGContext(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// A copy of the bitmap's pixels as an image; nil when the target is no bitmap.
PLATFORM_API Ref<CGImage> CGBitmapContextCreateImage(CGContext* context);

// Graphics state.
PLATFORM_API void CGContextSaveGState(CGContext* c);
PLATFORM_API void CGContextRestoreGState(CGContext* c);
PLATFORM_API void CGContextTranslateCTM(CGContext* c, CGFloat tx, CGFloat ty);
PLATFORM_API void CGContextScaleCTM(CGContext* c, CGFloat sx, CGFloat sy);
PLATFORM_API void CGContextRotateCTM(CGContext* c, CGFloat angle);
PLATFORM_API void CGContextConcatCTM(CGContext* c, CGAffineTransform transform);
// User space to the target's pixels (row 0 at the top).
PLATFORM_API CGAffineTransform CGContextGetCTM(CGContext* c);
PLATFORM_API void CGContextSetFillColorWithColor(CGContext* c, const CGColor* color);
PLATFORM_API void CGContextSetStrokeColorWithColor(CGContext* c, const CGColor* color);
PLATFORM_API void CGContextSetRGBFillColor(CGContext* c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
PLATFORM_API void CGContextSetRGBStrokeColor(CGContext* c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
PLATFORM_API void CGContextSetLineWidth(CGContext* c, CGFloat width);
PLATFORM_API void CGContextSetLineCap(CGContext* c, CGLineCap cap);
PLATFORM_API void CGContextSetLineJoin(CGContext* c, CGLineJoin join);
// Multiplies everything drawn (colours and images) by alpha, 0…1.
PLATFORM_API void CGContextSetAlpha(CGContext* c, CGFloat alpha);
PLATFORM_API void CGContextSetBlendMode(CGContext* c, CGBlendMode mode);
PLATFORM_API CGBlendMode CGContextGetBlendMode(CGContext* c);

// The current path, in user space at the time each piece is added.
PLATFORM_API void CGContextBeginPath(CGContext* c);
PLATFORM_API void CGContextMoveToPoint(CGContext* c, CGFloat x, CGFloat y);
PLATFORM_API void CGContextAddLineToPoint(CGContext* c, CGFloat x, CGFloat y);
PLATFORM_API void CGContextAddCurveToPoint(CGContext* c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y,
                                           CGFloat x, CGFloat y);
PLATFORM_API void CGContextAddQuadCurveToPoint(CGContext* c, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y);
PLATFORM_API void CGContextAddArc(CGContext* c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle,
                                  CGFloat endAngle, int clockwise);
// As CGPathAddArcToPoint, from the current point; nothing without one.
PLATFORM_API void CGContextAddArcToPoint(CGContext* c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
PLATFORM_API void CGContextClosePath(CGContext* c);
PLATFORM_API void CGContextAddRect(CGContext* c, CGRect rect);
PLATFORM_API void CGContextAddEllipseInRect(CGContext* c, CGRect rect);
PLATFORM_API void CGContextAddPath(CGContext* c, const CGPath* path);
PLATFORM_API bool CGContextIsPathEmpty(CGContext* c);
// The current point in user space; CGPointZero without one.
PLATFORM_API CGPoint CGContextGetPathCurrentPoint(CGContext* c);

// Painting the current path; each one consumes it.
PLATFORM_API void CGContextFillPath(CGContext* c);
PLATFORM_API void CGContextEOFillPath(CGContext* c);
PLATFORM_API void CGContextStrokePath(CGContext* c);
PLATFORM_API void CGContextDrawPath(CGContext* c, CGPathDrawingMode mode);
// Intersects the clip with the current path (non-zero or even-odd) and consumes the path.
PLATFORM_API void CGContextClip(CGContext* c);
PLATFORM_API void CGContextEOClip(CGContext* c);
PLATFORM_API void CGContextClipToRect(CGContext* c, CGRect rect);

// Painting shapes directly; these leave the current path as it was.
PLATFORM_API void CGContextFillRect(CGContext* c, CGRect rect);
PLATFORM_API void CGContextStrokeRect(CGContext* c, CGRect rect);
PLATFORM_API void CGContextFillEllipseInRect(CGContext* c, CGRect rect);
// Makes the rectangle fully transparent, whatever the blend mode.
PLATFORM_API void CGContextClearRect(CGContext* c, CGRect rect);
// Draws the image scaled into rect, its top row at the top of rect in user space (so upright
// in an unflipped space), with the context's alpha and blend mode.
PLATFORM_API void CGContextDrawImage(CGContext* c, CGRect rect, const CGImage* image);
