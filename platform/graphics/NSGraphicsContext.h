#pragma once

// The AppKit face of a drawing context: the current context of the thread (views draw into it),
// a stack of saved current contexts, and the compositing operation of its graphics state.

#include "platform/foundation/NSRange.h"
#include "platform/graphics/CGContext.h"

// The native compositing operations, by their native values.
enum NSCompositingOperation : NSUInteger {
    NSCompositingOperationClear = 0,
    NSCompositingOperationCopy = 1,
    NSCompositingOperationSourceOver = 2,
    NSCompositingOperationSourceIn = 3,
    NSCompositingOperationSourceOut = 4,
    NSCompositingOperationSourceAtop = 5,
    NSCompositingOperationDestinationOver = 6,
    NSCompositingOperationDestinationIn = 7,
    NSCompositingOperationDestinationOut = 8,
    NSCompositingOperationDestinationAtop = 9,
    NSCompositingOperationXOR = 10,
    NSCompositingOperationPlusDarker = 11,
    NSCompositingOperationPlusLighter = 13,
    NSCompositingOperationMultiply = 14,
    NSCompositingOperationScreen = 15,
    NSCompositingOperationOverlay = 16,
    NSCompositingOperationDarken = 17,
    NSCompositingOperationLighten = 18,
    NSCompositingOperationColorDodge = 19,
    NSCompositingOperationColorBurn = 20,
    NSCompositingOperationSoftLight = 21,
    NSCompositingOperationHardLight = 22,
    NSCompositingOperationDifference = 23,
    NSCompositingOperationExclusion = 24,
    NSCompositingOperationHue = 25,
    NSCompositingOperationSaturation = 26,
    NSCompositingOperationColor = 27,
    NSCompositingOperationLuminosity = 28,
};

// The blend mode that draws a compositing operation; unknown values draw as source-over.
PLATFORM_API CGBlendMode CGBlendModeForCompositingOperation(NSCompositingOperation operation);

class PLATFORM_API NSGraphicsContext : public NSObject {
    OBJC_CLASS(NSGraphicsContext, NSObject)
public:
    // `flipped` tells drawing code (images, text) that the view layer has flipped the transform
    // so that y grows downwards.
    static Ref<NSGraphicsContext> graphicsContextWithCGContext(::CGContext* context, bool flipped);

    // The current context of the calling thread; nil when none is set.
    static Ref<NSGraphicsContext> currentContext();
    static void setCurrentContext(NSGraphicsContext* context);
    // Pushes the current context and saves its graphics state; restoreGraphicsState pops it
    // again, makes it current and restores its graphics state. A restore without a save does
    // nothing. (The native instance methods of the same names are CGContextSaveGState and
    // CGContextRestoreGState on the context's CGContext.)
    static void saveGraphicsState();
    static void restoreGraphicsState();

    ::CGContext* CGContext() const { return context_.get(); }
    bool isFlipped() const { return flipped_; }

    // Kept as the CGContext's blend mode, so it is saved and restored with its graphics state.
    NSCompositingOperation compositingOperation() const;
    void setCompositingOperation(NSCompositingOperation operation);

private:
    Ref<::CGContext> context_;
    bool flipped_ = false;
};

// Fills the rectangle with the current fill colour in the current context, with the given
// compositing operation, or the context's own; nothing without a current context.
PLATFORM_API void NSRectFillUsingOperation(NSRect rect, NSCompositingOperation operation);
PLATFORM_API void NSRectFill(NSRect rect);
// A frame one point wide just inside the rectangle, in the current fill colour.
PLATFORM_API void NSFrameRect(NSRect rect);
