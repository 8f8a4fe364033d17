#pragma once

// Colours as AppKit gives them. Factories make a new object on every call; the named system
// colours are shared instances, so code that compares colours by identity sees one object per
// name. Each colour answers the same CGColor object every time.
//
// A colour remembers the space it was made in. Calibrated (generic) RGB differs from sRGB only
// by a slight tone curve, which is not reproduced: both are drawn as sRGB with the components as
// given, and a grey level w is drawn as sRGB (w, w, w).

#include <string>

#include "platform/graphics/CGColor.h"

class PLATFORM_API NSColor : public NSObject {
    OBJC_CLASS(NSColor, NSObject)
public:
    enum class ColorSpace { sRGB, calibratedRGB, calibratedWhite };

    // Opaque black in sRGB.
    NSColor() = default;
    // Components are clamped to 0…1. A non-empty name marks a named system colour.
    NSColor(ColorSpace space, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha, std::string name = {});

    static Ref<NSColor> colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static Ref<NSColor> colorWithSRGBRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static Ref<NSColor> colorWithCalibratedRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static Ref<NSColor> colorWithWhite(CGFloat white, CGFloat alpha);

    static Ref<NSColor> whiteColor();
    static Ref<NSColor> blackColor();
    static Ref<NSColor> clearColor();
    // Text colours: black at 0.85 and at 0.5 alpha.
    static Ref<NSColor> labelColor();
    static Ref<NSColor> secondaryLabelColor();
    static Ref<NSColor> systemRedColor();
    // The colour of the keyboard focus ring: the application's accent, blue until the application
    // sets its own (main thread).
    static Ref<NSColor> keyboardFocusIndicatorColor();
    static void setKeyboardFocusIndicatorColor(NSColor* color);

    ColorSpace colorSpace() const { return space_; }
    // The name of a system colour ("labelColor"); empty for other colours.
    const std::string& colorName() const { return name_; }
    CGFloat redComponent() const { return red_; }
    CGFloat greenComponent() const { return green_; }
    CGFloat blueComponent() const { return blue_; }
    CGFloat alphaComponent() const { return alpha_; }
    // The grey level of a colour made with colorWithWhite (for others: its red component).
    CGFloat whiteComponent() const { return red_; }

    // A new colour of the same space and components with another alpha (unnamed).
    Ref<NSColor> colorWithAlphaComponent(CGFloat alpha) const;
    Ref<::CGColor> CGColor() const { return cgColor_; }

    // Make this the fill and stroke colour (set), or one of them, of the current graphics
    // context; nothing without one.
    void set() const;
    void setFill() const;
    void setStroke() const;

    // Equal colours have the same space, components and name.
    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    OBJC_OVERRIDE(std::string, description)

private:
    ColorSpace space_ = ColorSpace::sRGB;
    CGFloat red_ = 0;
    CGFloat green_ = 0;
    CGFloat blue_ = 0;
    CGFloat alpha_ = 1;
    std::string name_;
    Ref<::CGColor> cgColor_ = make<::CGColor>(0, 0, 0, 1);
};
