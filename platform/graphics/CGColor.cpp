/*
 * Holds an sRGB colour as four components clamped to 0…1 and gives it the object protocol.
 * Equality compares the four values exactly, the hash mixes their hashes, and the description
 * prints them. Both creation functions build the same kind of object.
 */
#include "platform/graphics/CGColor.h"

#include <algorithm>
#include <cstdio>
#include <functional>

OBJC_CLASS_IMPLEMENTATION(CGColor);

namespace {
CGFloat unit(CGFloat v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

CGColor::CGColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
    : red_(unit(red)), green_(unit(green)), blue_(unit(blue)), alpha_(unit(alpha)) {}

bool CGColor::isEqualImpl(NSObject* other) {
    return other && other->isKindOfClass(CGColor::staticClass()) &&
           CGColorEqualToColor(this, static_cast<const CGColor*>(other));
}

std::uint64_t CGColor::hashImpl() {
    std::hash<CGFloat> h;
    // Each component's hash is shifted by a different amount, so swapping two components, such as
    // red and blue, usually changes the result.
    return h(red_) ^ (h(green_) << 1) ^ (h(blue_) << 2) ^ (h(alpha_) << 3);
}

std::string CGColor::descriptionImpl() {
    char buf[96];
    std::snprintf(buf, sizeof buf, "<CGColor sRGB %g %g %g %g>", red_, green_, blue_, alpha_);
    return buf;
}

Ref<CGColor> CGColorCreateSRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return make<CGColor>(red, green, blue, alpha);
}

Ref<CGColor> CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return make<CGColor>(red, green, blue, alpha);
}

CGFloat CGColorGetAlpha(const CGColor* color) { return color ? color->alpha() : 0; }

bool CGColorEqualToColor(const CGColor* a, const CGColor* b) {
    if (!a || !b) return a == b;
    return a->red() == b->red() && a->green() == b->green() && a->blue() == b->blue() && a->alpha() == b->alpha();
}
