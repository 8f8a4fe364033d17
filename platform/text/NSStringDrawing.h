#pragma once

// NSAttributedString(NSStringDrawing) and NSString(NSStringDrawing): drawing a text into the
// current graphics context and measuring it, through the same layout as every other text. The
// alignment, line breaking and line spacing come from the paragraph style at the first character.
// The attributed-string functions are also methods of NSAttributedString ("drawAtPoint:",
// "drawInRect:", "size", "boundingRectWithSize:options:").

#include "platform/foundation/NSAttributedString.h"
#include "platform/foundation/CGGeometry.h"

// The native values.
enum NSStringDrawingOptions : NSInteger {
    // Lines break to the width and are measured from the top-left corner of the first one;
    // without it the text is one line, measured from its baseline origin.
    NSStringDrawingUsesLineFragmentOrigin = 1 << 0,
};

OBJC_ENCODING(NSStringDrawingOptions, "q");

namespace NSStringDrawing {

// Drawing does nothing without a current graphics context.

// Lines break only at line separators. `point` is the bottom-left corner of the text's box in an
// unflipped context and its top-left corner in a flipped one.
PLATFORM_API void drawAtPoint(NSAttributedString* self, NSPoint point);
// Lines break to the rectangle's width and start at its top; what does not fit is clipped.
PLATFORM_API void drawInRect(NSAttributedString* self, NSRect rect);
// The size of the text with lines broken only at line separators.
PLATFORM_API NSSize size(NSAttributedString* self);
// The box of the text within size.width (the height does not limit it); see the options.
PLATFORM_API NSRect boundingRectWithSize(NSAttributedString* self, NSSize size, NSStringDrawingOptions options);

// The same for a string with attributes over all of it.
PLATFORM_API void drawAtPoint(const NSString& self, NSPoint point, const NSAttributeDictionary& attributes);
PLATFORM_API void drawInRect(const NSString& self, NSRect rect, const NSAttributeDictionary& attributes);
PLATFORM_API NSSize sizeWithAttributes(const NSString& self, const NSAttributeDictionary& attributes);
PLATFORM_API NSRect boundingRectWithSize(const NSString& self, NSSize size, NSStringDrawingOptions options,
                                         const NSAttributeDictionary& attributes);

}  // namespace NSStringDrawing
