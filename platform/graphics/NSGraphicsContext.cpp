/*
 * Keeps one current context and a stack of saved ones for each thread, maps compositing operations
 * to CGContext blend modes in both directions through one table, and fills rectangles through the
 * current context. saveGraphicsState pushes the current context, null included, and saves its
 * CGContext state. restoreGraphicsState pops that context, makes it current and restores its
 * state, so the two calls must pair on the same thread. The fill functions do nothing when the
 * thread has no current context.
 */
#include "platform/graphics/NSGraphicsContext.h"

#include <utility>
#include <vector>

OBJC_CLASS_IMPLEMENTATION(NSGraphicsContext);

namespace {

// Both lookups search this table linearly. Each operation and each blend mode appears once, so the
// two lookups invert each other. An operation value not listed here, such as 12, draws as
// kCGBlendModeNormal and reads back as source-over.
constexpr std::pair<NSCompositingOperation, CGBlendMode> kBlendModes[] = {
    {NSCompositingOperationClear, kCGBlendModeClear},
    {NSCompositingOperationCopy, kCGBlendModeCopy},
    {NSCompositingOperationSourceOver, kCGBlendModeNormal},
    {NSCompositingOperationSourceIn, kCGBlendModeSourceIn},
    {NSCompositingOperationSourceOut, kCGBlendModeSourceOut},
    {NSCompositingOperationSourceAtop, kCGBlendModeSourceAtop},
    {NSCompositingOperationDestinationOver, kCGBlendModeDestinationOver},
    {NSCompositingOperationDestinationIn, kCGBlendModeDestinationIn},
    {NSCompositingOperationDestinationOut, kCGBlendModeDestinationOut},
    {NSCompositingOperationDestinationAtop, kCGBlendModeDestinationAtop},
    {NSCompositingOperationXOR, kCGBlendModeXOR},
    {NSCompositingOperationPlusDarker, kCGBlendModePlusDarker},
    {NSCompositingOperationPlusLighter, kCGBlendModePlusLighter},
    {NSCompositingOperationMultiply, kCGBlendModeMultiply},
    {NSCompositingOperationScreen, kCGBlendModeScreen},
    {NSCompositingOperationOverlay, kCGBlendModeOverlay},
    {NSCompositingOperationDarken, kCGBlendModeDarken},
    {NSCompositingOperationLighten, kCGBlendModeLighten},
    {NSCompositingOperationColorDodge, kCGBlendModeColorDodge},
    {NSCompositingOperationColorBurn, kCGBlendModeColorBurn},
    {NSCompositingOperationSoftLight, kCGBlendModeSoftLight},
    {NSCompositingOperationHardLight, kCGBlendModeHardLight},
    {NSCompositingOperationDifference, kCGBlendModeDifference},
    {NSCompositingOperationExclusion, kCGBlendModeExclusion},
    {NSCompositingOperationHue, kCGBlendModeHue},
    {NSCompositingOperationSaturation, kCGBlendModeSaturation},
    {NSCompositingOperationColor, kCGBlendModeColor},
    {NSCompositingOperationLuminosity, kCGBlendModeLuminosity},
};

// Each thread draws into its own current context.
struct ThreadContexts {
    // Null when the thread has no current context; setCurrentContext can also set it back to null.
    Ref<NSGraphicsContext> current;
    // Entries may be null, because saveGraphicsState pushes whatever is current and restore makes
    // that current again.
    std::vector<Ref<NSGraphicsContext>> saved;
};

ThreadContexts& threadContexts() {
    // Being thread_local, a context set on one thread is not seen by others, and each thread's
    // stack ends with the thread.
    thread_local ThreadContexts contexts;
    return contexts;
}

}  // namespace

CGBlendMode CGBlendModeForCompositingOperation(NSCompositingOperation operation) {
    for (const auto& [op, mode] : kBlendModes) {
        if (op == operation) return mode;
    }
    return kCGBlendModeNormal;
}

Ref<NSGraphicsContext> NSGraphicsContext::graphicsContextWithCGContext(::CGContext* context, bool flipped) {
    // A null CGContext gives a null result, so every NSGraphicsContext made here has a CGContext.
    if (!context) return nullptr;
    auto result = make<NSGraphicsContext>();
    result->context_ = context;
    result->flipped_ = flipped;
    return result;
}

Ref<NSGraphicsContext> NSGraphicsContext::currentContext() { return threadContexts().current; }

void NSGraphicsContext::setCurrentContext(NSGraphicsContext* context) { threadContexts().current = context; }

void NSGraphicsContext::saveGraphicsState() {
    ThreadContexts& contexts = threadContexts();
    // With no current context the null is still pushed, so each save pairs with exactly one pop in
    // restore.
    if (contexts.current) CGContextSaveGState(contexts.current->CGContext());
    contexts.saved.push_back(contexts.current);
}

void NSGraphicsContext::restoreGraphicsState() {
    ThreadContexts& contexts = threadContexts();
    // An unbalanced restore is ignored and leaves the current context as it is.
    if (contexts.saved.empty()) return;
    // The popped context replaces any context set after the save, as lockFocus sets one. Only the
    // popped context's CGContext state is restored.
    contexts.current = std::move(contexts.saved.back());
    contexts.saved.pop_back();
    if (contexts.current) CGContextRestoreGState(contexts.current->CGContext());
}

NSCompositingOperation NSGraphicsContext::compositingOperation() const {
    // Read back from the CGContext rather than from a field, so CGContextRestoreGState also
    // restores the operation. A blend mode with no entry in the table answers source-over.
    CGBlendMode mode = CGContextGetBlendMode(context_);
    for (const auto& [op, m] : kBlendModes) {
        if (m == mode) return op;
    }
    return NSCompositingOperationSourceOver;
}

void NSGraphicsContext::setCompositingOperation(NSCompositingOperation operation) {
    CGContextSetBlendMode(context_, CGBlendModeForCompositingOperation(operation));
}

void NSRectFillUsingOperation(NSRect rect, NSCompositingOperation operation) {
    Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext();
    if (!current) return;
    ::CGContext* cg = current->CGContext();
    // Saving and restoring around the fill limits the operation to this one fill, and the
    // context's own blend mode is the same afterwards.
    CGContextSaveGState(cg);
    CGContextSetBlendMode(cg, CGBlendModeForCompositingOperation(operation));
    CGContextFillRect(cg, rect);
    CGContextRestoreGState(cg);
}

void NSRectFill(NSRect rect) {
    if (Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext()) {
        // Passes the context's own operation, so the fill uses the blend mode that is currently
        // set.
        NSRectFillUsingOperation(rect, current->compositingOperation());
    }
}

void NSFrameRect(NSRect rect) {
    Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext();
    if (!current) return;
    // Standardising turns a negative width or height positive before the size checks.
    NSRect r = CGRectStandardize(rect);
    ::CGContext* cg = current->CGContext();
    // At 2 points or less there is no inside to leave open, so a 2 by 5 rectangle is filled whole.
    if (r.size.width <= 2 || r.size.height <= 2) {
        CGContextFillRect(cg, r);
        return;
    }
    // Four strips that do not overlap, so that any blend mode frames evenly.
    CGFloat x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // For example, x 0, y 0, w 10, h 4 fills rows y 0 and y 3 across all 10, then columns x 0 and
    // x 9 from y 1 with height 2, so each corner is filled once.
    CGContextFillRect(cg, CGRectMake(x, y, w, 1));
    CGContextFillRect(cg, CGRectMake(x, y + h - 1, w, 1));
    CGContextFillRect(cg, CGRectMake(x, y + 1, 1, h - 2));
    CGContextFillRect(cg, CGRectMake(x + w - 1, y + 1, 1, h - 2));
}
