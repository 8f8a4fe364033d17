#pragma once

// Drawing contexts over cairo contexts that someone else made (a backend's window surface, a
// layer's backing store). For code inside libplatform only.

#include <cairo.h>

#include "platform/graphics/CGContext.h"

namespace graphics {

// A context drawing through cr, which it references (and releases when it goes). cr's transform
// at this moment is the context's base user space, so the caller sets up the unflipped points
// space (or a flipped one) first; scale is the target's pixels per point. (Defined in
// CGContext.cpp.)
Ref<CGContext> contextOverCairo(cairo_t* cr, CGFloat scale);

inline cairo_t* cairoOf(CGContext* context) {
    return context ? static_cast<cairo_t*>(context->cairoContext()) : nullptr;
}

}  // namespace graphics
