#pragma once

// A colour as the drawing layer and the layers use it: red, green, blue and alpha in 0…1,
// straight (not premultiplied), in the sRGB space the screen is drawn in.

#include <string>

#include "platform/foundation/CGGeometry.h"
#include "platform/runtime/NSObject.h"

class PLATFORM_API CGColor : public NSObject {
    OBJC_CLASS(CGColor, NSObject)
public:
    CGColor() = default;
    CGColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);

    CGFloat red() const { return red_; }
    CGFloat green() const { return green_; }
    CGFloat blue() const { return blue_; }
    CGFloat alpha() const { return alpha_; }

    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    OBJC_OVERRIDE(std::string, description)

private:
    CGFloat red_ = 0;
    CGFloat green_ = 0;
    CGFloat blue_ = 0;
    CGFloat alpha_ = 1;
};

// Components are clamped to 0…1. Both spaces are drawn as sRGB (see NSColor).
PLATFORM_API Ref<CGColor> CGColorCreateSRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
PLATFORM_API Ref<CGColor> CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
PLATFORM_API CGFloat CGColorGetAlpha(const CGColor* color);
// Same components; two nil colours are equal.
PLATFORM_API bool CGColorEqualToColor(const CGColor* a, const CGColor* b);
