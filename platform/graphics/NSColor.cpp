/*
 * Colors in three named spaces, with every component clamped to [0, 1] at construction. Each color
 * builds its CGColor once. setFill and setStroke hand that CGColor to the current graphics
 * context, if there is one. Named system colors are created on their first request and shared for
 * the rest of the process. The keyboard focus color is a replaceable static value. Equality
 * compares space, components and name; description prints the space name, the components and any
 * system name.
 */
#include "platform/graphics/NSColor.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics/NSGraphicsContext.h"

OBJC_CLASS_IMPLEMENTATION(NSColor);

namespace {

// Out-of-range values are pinned: 1.2 becomes 1, and −0.1 becomes 0.
CGFloat clampedComponent(CGFloat v) { return std::clamp(v, 0.0, 1.0); }

// A shared instance that lives for the whole process (never released, so it outlives every
// caller, static destructors included).
NSColor* systemColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha, const char* name) {
    return make<NSColor>(NSColor::ColorSpace::sRGB, red, green, blue, alpha, name).leak();
}

const char* spaceName(NSColor::ColorSpace space) {
    switch (space) {
        case NSColor::ColorSpace::sRGB: return "sRGB IEC61966-2.1 colorspace";
        case NSColor::ColorSpace::calibratedRGB: return "Generic RGB colorspace";
        case NSColor::ColorSpace::calibratedWhite: return "Generic Gray Gamma 2.2 Profile colorspace";
    }
    return "";
}

}  // namespace

NSColor::NSColor(ColorSpace space, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha, std::string name)
    : space_(space),
      red_(clampedComponent(red)),
      green_(clampedComponent(green)),
      blue_(clampedComponent(blue)),
      alpha_(clampedComponent(alpha)),
      name_(std::move(name)),
      cgColor_(make<::CGColor>(red_, green_, blue_, alpha_)) {}

Ref<NSColor> NSColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return make<NSColor>(ColorSpace::sRGB, red, green, blue, alpha);
}

Ref<NSColor> NSColor::colorWithSRGBRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return colorWithRed(red, green, blue, alpha);
}

Ref<NSColor> NSColor::colorWithCalibratedRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return make<NSColor>(ColorSpace::calibratedRGB, red, green, blue, alpha);
}

Ref<NSColor> NSColor::colorWithWhite(CGFloat white, CGFloat alpha) {
    // The white value fills all three slots; description later prints red_ as the white.
    return make<NSColor>(ColorSpace::calibratedWhite, white, white, white, alpha);
}

Ref<NSColor> NSColor::whiteColor() {
    // The local static is initialized once, even under concurrent first calls, and every later
    // call returns the same instance.
    static NSColor* const color = systemColor(1, 1, 1, 1, "whiteColor");
    return color;
}

Ref<NSColor> NSColor::blackColor() {
    static NSColor* const color = systemColor(0, 0, 0, 1, "blackColor");
    return color;
}

Ref<NSColor> NSColor::clearColor() {
    static NSColor* const color = systemColor(0, 0, 0, 0, "clearColor");
    return color;
}

Ref<NSColor> NSColor::labelColor() {
    static NSColor* const color = systemColor(0, 0, 0, 0.85, "labelColor");
    return color;
}

Ref<NSColor> NSColor::secondaryLabelColor() {
    static NSColor* const color = systemColor(0, 0, 0, 0.5, "secondaryLabelColor");
    return color;
}

namespace {

Ref<NSColor>& focusIndicatorColor() {
    // Unlike the system colors, this is an owned Ref that can be reassigned. It is released at
    // static destruction.
    static Ref<NSColor> color = NSColor::colorWithSRGBRed(0.21, 0.52, 0.89, 1);
    return color;
}

}  // namespace

Ref<NSColor> NSColor::keyboardFocusIndicatorColor() { return focusIndicatorColor(); }

void NSColor::setKeyboardFocusIndicatorColor(NSColor* color) {
    // A null color leaves the current focus color in place.
    if (color) focusIndicatorColor() = color;
}

Ref<NSColor> NSColor::systemRedColor() {
    static NSColor* const color = systemColor(1.0, 0.231, 0.188, 1, "systemRedColor");
    return color;
}

Ref<NSColor> NSColor::colorWithAlphaComponent(CGFloat alpha) const {
    // Keeps the space and the clamped components but passes no name.
    return make<NSColor>(space_, red_, green_, blue_, alpha);
}

void NSColor::set() const {
    // Each call looks up the current context on its own; with none, both do nothing.
    setFill();
    setStroke();
}

void NSColor::setFill() const {
    if (Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext()) {
        CGContextSetFillColorWithColor(current->CGContext(), cgColor_);
    }
}

void NSColor::setStroke() const {
    if (Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext()) {
        CGContextSetStrokeColorWithColor(current->CGContext(), cgColor_);
    }
}

bool NSColor::isEqualImpl(NSObject* other) {
    if (!other || !other->isKindOfClass(NSColor::staticClass())) return false;
    auto* c = static_cast<NSColor*>(other);
    // The name takes part, so a system color and an unnamed color with identical components are
    // unequal.
    return space_ == c->space_ && red_ == c->red_ && green_ == c->green_ && blue_ == c->blue_ && alpha_ == c->alpha_ &&
           name_ == c->name_;
}

// The name is not hashed; colors equal under isEqual share space and components.
std::uint64_t NSColor::hashImpl() { return cgColor_->hash() ^ static_cast<std::uint64_t>(space_); }

std::string NSColor::descriptionImpl() {
    char buf[160];
    if (space_ == ColorSpace::calibratedWhite) {
        // White colors print two numbers. colorWithWhite(0.5, 1) reads "Generic Gray Gamma 2.2
        // Profile colorspace 0.5 1".
        std::snprintf(buf, sizeof buf, "%s %g %g", spaceName(space_), red_, alpha_);
    } else {
        std::snprintf(buf, sizeof buf, "%s %g %g %g %g", spaceName(space_), red_, green_, blue_, alpha_);
    }
    // A named color wraps the text, giving for example "System blackColor (sRGB IEC61966-2.1
    // colorspace 0 0 0 1)".
    return name_.empty() ? std::string(buf) : "System " + name_ + " (" + buf + ")";
}
