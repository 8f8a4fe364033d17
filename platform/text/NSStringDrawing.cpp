/*
 * Draws and measures strings by fetching a TextLayout from TextLayoutCache for the attributed
 * string and either painting it into the current NSGraphicsContext's CGContext or reading its size
 * and first line. The NSString overloads wrap the string and attributes in a new attributed string
 * and forward to the attributed-string versions. At static initialization the four
 * attributed-string functions are declared as NSAttributedString extension methods, chained with
 * && so a failed declaration skips the ones after it.
 */
#include "platform/text/NSStringDrawing.h"

#include "platform/graphics/NSGraphicsContext.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLayoutCache.h"

namespace NSStringDrawing {

namespace {

// Options with an unlimited width, so lines break only at line separators; alignment, line-break
// mode and spacing still come from the text's paragraph style.
TextLayout::Options unbrokenLines(const NSAttributedString* text) {
    return TextLayout::optionsForText(text, TextLayout::unlimitedWidth);
}

Ref<NSAttributedString> withAttributes(const NSString& string, const NSAttributeDictionary& attributes) {
    return make<NSAttributedString>(string, attributes);
}

}  // namespace

// Without a current context, or for a null string, nothing is drawn.
void drawAtPoint(NSAttributedString* self, NSPoint point) {
    Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext();
    if (!current || !self) return;
    const auto layout = TextLayoutCache::layout(self, unbrokenLines(self));
    const bool flipped = current->isFlipped();
    // In an unflipped context y grows upwards and point is the bottom-left corner, so the top-left
    // corner is point.y plus the layout height: a 15-point-high text at y 100 is drawn from y 115
    // down to 100.
    layout->draw(current->CGContext(), {point.x, flipped ? point.y : point.y + layout->size().height}, flipped);
}

void drawInRect(NSAttributedString* self, NSRect rect) {
    Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext();
    if (!current || !self) return;
    // The rectangle's width is the break width, so drawing and boundingRectWithSize with
    // UsesLineFragmentOrigin break lines at the same places.
    TextLayoutCache::layout(self, TextLayout::optionsForText(self, CGRectGetWidth(rect)))
        ->drawInRect(current->CGContext(), rect, current->isFlipped());
}

NSSize size(NSAttributedString* self) { return TextLayoutCache::layout(self, unbrokenLines(self))->size(); }

NSRect boundingRectWithSize(NSAttributedString* self, NSSize size, NSStringDrawingOptions options) {
    if (options & NSStringDrawingUsesLineFragmentOrigin) {
        // The origin is always zero and the height is the full layout height, however small
        // size.height is.
        return {CGPointZero, TextLayoutCache::layout(self, TextLayout::optionsForText(self, size.width))->size()};
    }
    // Without the option the text is laid out as one line with separators shown, and the box is
    // measured from the baseline: ascent 11, descent 3 and width 40 give {0, -3, 40, 14}. The line
    // spacing is left out.
    TextLayout::Options oneLine = unbrokenLines(self);
    oneLine.singleLine = true;
    const auto layout = TextLayoutCache::layout(self, oneLine);
    // An empty text has no lines and so measures as CGRectZero.
    if (layout->lines().empty()) return CGRectZero;
    const TextLayout::Line& line = layout->lines().front();
    return NSMakeRect(0, -line.descent, line.width, line.ascent + line.descent);
}

void drawAtPoint(const NSString& self, NSPoint point, const NSAttributeDictionary& attributes) {
    drawAtPoint(withAttributes(self, attributes), point);
}

void drawInRect(const NSString& self, NSRect rect, const NSAttributeDictionary& attributes) {
    drawInRect(withAttributes(self, attributes), rect);
}

NSSize sizeWithAttributes(const NSString& self, const NSAttributeDictionary& attributes) {
    return size(withAttributes(self, attributes));
}

NSRect boundingRectWithSize(const NSString& self, NSSize size, NSStringDrawingOptions options,
                            const NSAttributeDictionary& attributes) {
    return boundingRectWithSize(withAttributes(self, attributes), size, options);
}

namespace {

// F is the function pointer as a template argument; the static_casts below pick the
// attributed-string overload of each overloaded name.
template <auto F>
bool onAttributedString(const char* selector) {
    return objc::detail::declareExtensionMethod<NSAttributedString, F>(selector);
}

using DrawAtPoint = void (*)(NSAttributedString*, NSPoint);
using DrawInRect = void (*)(NSAttributedString*, NSRect);
using Size = NSSize (*)(NSAttributedString*);
using BoundingRect = NSRect (*)(NSAttributedString*, NSSize, NSStringDrawingOptions);

[[maybe_unused]] const bool registered =
    onAttributedString<static_cast<DrawAtPoint>(&drawAtPoint)>("drawAtPoint:") &&
    onAttributedString<static_cast<DrawInRect>(&drawInRect)>("drawInRect:") &&
    onAttributedString<static_cast<Size>(&size)>("size") &&
    onAttributedString<static_cast<BoundingRect>(&boundingRectWithSize)>("boundingRectWithSize:options:");

}  // namespace

}  // namespace NSStringDrawing
