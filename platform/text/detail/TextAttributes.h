#pragma once

// The attributes of an attributed string as pango attributes over the UTF-8 bytes of its text.
// For code inside libplatform only.
//
//   font              kCTFontAttributeName, else NSFontAttributeName (an NSFont)
//   text colour       kCTForegroundColorAttributeName, else NSForegroundColorAttributeName
//                     (an NSColor or a CGColor)
//   background        NSBackgroundColorAttributeName
//   underline         NSUnderlineStyleAttributeName (an NSNumber; its low byte is the native
//                     style: 1 single, 2 thick, 9 double, other non-zero values single) and
//                     NSUnderlineColorAttributeName (else the text colour)
//
// Pango has no thick underline; those ranges are handed back to be drawn by the layout.
// Words are never hyphenated when they are broken, as natively.

#include <pango/pango.h>

#include <vector>

#include "platform/foundation/NSAttributedString.h"
#include "platform/text/NSFont.h"
#include "platform/text/TextIndexMap.h"
#include "platform/text/detail/FontFace.h"

namespace text {

struct RGBA {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

// A thick underline over a byte range; its band lies `offset` below the baseline and is
// `thickness` high, in points.
struct ThickUnderline {
    std::size_t startByte;
    std::size_t endByte;
    RGBA color;
    double offset;
    double thickness;
};

struct LayoutAttributes {
    PangoAttrList* list;  // the caller's, to unref
    std::vector<ThickUnderline> thickUnderlines;
};

LayoutAttributes layoutAttributes(const NSAttributedString& text, const TextIndexMap& map);

// The font of text that has no font attribute: the system font at 12 points.
NSFont* defaultFont();

}  // namespace text
