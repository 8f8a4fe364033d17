#pragma once

// A font: one face at a size in points (one point is one unit of user space). Faces are found by
// PostScript name among the faces the text layer knows: those shipped in the main bundle's
// `Resources/Fonts`, those registered with CTFontManagerRegisterFontsForURL and the system's.
//
// The system font is fontconfig's sans-serif face ("DejaVu Sans" on a plain Debian system); it
// stands in for a face that cannot be loaded. Fonts are immutable: a font is its own copy; two
// fonts are equal when they are the same face at the same size.

#include <memory>

#include "platform/foundation/NSString.h"
#include "platform/foundation/CGGeometry.h"

namespace text {
struct FontFace;
}

class PLATFORM_API NSFont : public NSObject {
    OBJC_CLASS(NSFont, NSObject)
public:
    // The size a font is made at when it is asked for with a size of 0 or less.
    static constexpr CGFloat defaultFontSize = 12;
    static constexpr CGFloat systemFontSize = 13;

    NSFont(std::shared_ptr<const text::FontFace> face, CGFloat size);

    // The face whose PostScript name is `name` ("Poppins-SemiBold"); nil when no such face is
    // known or it cannot be loaded.
    static Ref<NSFont> fontWithName(const NSString& name, CGFloat size);
    // fontWithName, else the system font of the same size: for callers that need some font,
    // such as a screen styling its labels with a bundled face.
    static Ref<NSFont> fontWithNameOrSystem(const NSString& name, CGFloat size);
    static Ref<NSFont> systemFontOfSize(CGFloat size);
    static Ref<NSFont> boldSystemFontOfSize(CGFloat size);
    // The font of labels: the system font.
    static Ref<NSFont> labelFontOfSize(CGFloat size);

    // The PostScript name.
    NSString fontName() const;
    NSString familyName() const;
    CGFloat pointSize() const { return size_; }

    // Vertical metrics in points, from the baseline: the ascender above it (positive), the
    // descender below it (negative), the gap the face asks for between lines, the height of
    // capitals and of lower-case letters.
    CGFloat ascender() const;
    CGFloat descender() const;
    CGFloat leading() const;
    CGFloat capHeight() const;
    CGFloat xHeight() const;

    // For the text layer.
    const text::FontFace& face() const { return *face_; }

    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    // "Poppins-Medium 14.00 pt."
    OBJC_OVERRIDE(std::string, description)
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    std::shared_ptr<const text::FontFace> face_;
    CGFloat size_;
};
