/*
 * Sizes the label to its text before moving it, so the caller decides only its position, never its
 * size.
 */
#include "tools/ui-gallery/GalleryLabel.h"

#include "platform/text/NSFont.h"

Ref<NSTextField> galleryLabel(const std::string& text, const char* face, CGFloat size, NSPoint origin) {
    auto field = NSTextField::labelWithString(text);
    field->setFont(NSFont::fontWithNameOrSystem(face, size));
    field->sizeToFit();
    field->setFrameOrigin(origin);
    return field;
}
