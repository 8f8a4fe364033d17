/*
 * Lays out a button cell's image and title itself. cellSize adds titleImageSpace in the stacking
 * direction to the inherited size, stores the result as contentSize and adds edgeInsets. The image
 * and title rectangles read contentSize back, which is why both call cellSize first. imageSide and
 * titleAlignment turn leading, trailing and natural values into physical sides using the
 * application's layout direction. titleRectForBounds moves only the inherited title rectangle's
 * origin, placing it after the image rectangle when the button hugs its title.
 */
#include "ZRKit/ZRButtonCell.h"

#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSButton.h"

OBJC_CLASS_IMPLEMENTATION(ZRButtonCell);

// NSNoCellMask: pressing the button changes nothing in how the cell looks.
ZRButtonCell::ZRButtonCell() { setHighlightsBy(NSNoCellMask); }

void ZRButtonCell::setHorizontalMariginImpl(double margin) {
    _horizontalMarigin = margin;
    // Only the left and right insets change; the top and bottom insets keep their current values.
    NSEdgeInsets insets = edgeInsets();
    insets.left = margin;
    insets.right = margin;
    setEdgeInsets(insets);
}

void ZRButtonCell::setVerticalMarginImpl(double margin) {
    _verticalMargin = margin;
    NSEdgeInsets insets = edgeInsets();
    insets.top = margin;
    insets.bottom = margin;
    setEdgeInsets(insets);
}

// In a right-to-left application NSImageLeading answers right and NSImageTrailing answers left.
// Image-only, no-image and overlap positions answer inherited, which leaves placement to
// NSButtonCell.
ZRButtonCell::ImageSide ZRButtonCell::imageSide() {
    const bool leftToRight =
        NSApp()->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirectionLeftToRight;
    switch (imagePosition()) {
    case NSImageLeft:
        return ImageSide::left;
    case NSImageRight:
        return ImageSide::right;
    case NSImageLeading:
        return leftToRight ? ImageSide::left : ImageSide::right;
    case NSImageTrailing:
        return leftToRight ? ImageSide::right : ImageSide::left;
    case NSImageAbove:
        return ImageSide::above;
    case NSImageBelow:
        return ImageSide::below;
    default:
        return ImageSide::inherited;
    }
}

// Natural alignment follows the layout direction, as the image side does. Centred, justified and
// any other alignment answer middle.
ZRButtonCell::TitleAlignment ZRButtonCell::titleAlignment() {
    const bool leftToRight =
        NSApp()->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirectionLeftToRight;
    const NSTextAlignment a = alignment();
    if (a == NSTextAlignmentLeft || (a == NSTextAlignmentNatural && leftToRight)) return TitleAlignment::startsLeft;
    if (a == NSTextAlignmentRight || (a == NSTextAlignmentNatural && !leftToRight)) return TitleAlignment::endsRight;
    return TitleAlignment::middle;
}

NSSize ZRButtonCell::imageSize() {
    Ref<NSImage> shown = image();
    // With no image the size is zero, so the image offsets reduce to the insets and the space.
    return shown ? shown->size() : NSSize{};
}

bool ZRButtonCell::imageHugsTitle() {
    // Systems before 10.12 lack imageHugsTitle, so the answer there is NO without asking the
    // button.
    if (!NSProcessInfo::processInfo()->isOperatingSystemAtLeastVersion({10, 12, 0})) return false;
    Ref<NSView> view = controlView();
    // Only an NSButton control view can hug its title; any other control view, or none, answers
    // NO.
    return view && view->isKindOfClass(NSButton::staticClass()) && static_cast<NSButton*>(view.get())->imageHugsTitle();
}

NSSize ZRButtonCell::cellSizeImpl() {
    NSSize size = NSButtonCell::cellSizeImpl();
    const double space = titleImageSpace();
    switch (imageSide()) {
    case ImageSide::left:
    case ImageSide::right:
        size.width += space;
        break;
    case ImageSide::above:
    case ImageSide::below:
        size.height += space;
        break;
    case ImageSide::inherited:
        break;
    }
    // contentSize is refreshed here as a side effect. For example, an inherited size of 80×20 with
    // a left image, space 6 and insets of 10 on each side stores 86×20 and answers 106×40.
    setContentSize(size);
    const NSEdgeInsets insets = edgeInsets();
    return {size.width + insets.left + insets.right, size.height + insets.top + insets.bottom};
}

NSSize ZRButtonCell::cellSizeForBoundsImpl(NSRect bounds) { return NSButtonCell::cellSizeForBoundsImpl(bounds); }

NSRect ZRButtonCell::imageRectForBoundsImpl(NSRect bounds) {
    cellSize();
    const CGSize content = contentSize();
    const NSSize image = imageSize();
    const NSEdgeInsets insets = edgeInsets();
    const double w = bounds.size.width;
    const double h = bounds.size.height;
    // cx is where the whole centred content block starts, and cy centres the image vertically.
    // With bounds 200 wide and content 86 wide, a left image starts at x 57 when the alignment is
    // centred, otherwise at insets.left.
    const double cx = w / 2 - content.width / 2;
    const double cy = h / 2 - image.height / 2;
    const bool centred = alignment() == NSTextAlignmentCenter;
    switch (imageSide()) {
    case ImageSide::left:
        return NSMakeRect(centred ? cx : insets.left, cy, image.width, image.height);
    case ImageSide::right:
        // When centred, the image ends where the centred content ends. Otherwise it ends
        // insets.right from the right edge.
        return NSMakeRect(centred ? cx + content.width - image.width : w - insets.right - image.width, cy, image.width,
                          image.height);
    case ImageSide::above:
        // Above and below centre the image horizontally and align it with the low-y or the high-y
        // edge of the content block.
        return NSMakeRect(w / 2 - image.width / 2, h / 2 - content.height / 2, image.width, image.height);
    case ImageSide::below:
        return NSMakeRect(w / 2 - image.width / 2, h / 2 + content.height / 2 - image.height, image.width,
                          image.height);
    case ImageSide::inherited:
        break;
    }
    // Inherited positions fall back to NSButtonCell's rectangle.
    return NSButtonCell::imageRectForBoundsImpl(bounds);
}

NSRect ZRButtonCell::titleRectForBoundsImpl(NSRect bounds) {
    // Refreshes contentSize before any position is derived from it.
    cellSize();
    const NSRect title = NSButtonCell::titleRectForBoundsImpl(bounds);
    // Used only when hugging, so that the title follows wherever the image was placed.
    const NSRect imageRect = imageRectForBounds(bounds);
    const CGSize content = contentSize();
    const NSSize image = imageSize();
    const NSEdgeInsets insets = edgeInsets();
    const double space = titleImageSpace();
    const double w = bounds.size.width;
    const double h = bounds.size.height;
    const bool hug = imageHugsTitle();
    NSRect result = title;
    switch (imageSide()) {
    case ImageSide::left:
        switch (titleAlignment()) {
        case TitleAlignment::startsLeft:
            result.origin.x = insets.left + image.width + space;
            break;
        case TitleAlignment::endsRight:
            result.origin.x = w - title.size.width - insets.right;
            break;
        case TitleAlignment::middle:
            // When hugging, the title starts space past the image's right edge: an image at 57, 16
            // wide, with space 6, gives 79. Otherwise it starts at image width plus space from x
            // 0, ignoring the left inset.
            result.origin.x = hug ? imageRect.origin.x + imageRect.size.width + space : image.width + space;
            break;
        }
        break;
    case ImageSide::right:
        switch (titleAlignment()) {
        case TitleAlignment::startsLeft:
            result.origin.x = insets.left;
            break;
        case TitleAlignment::endsRight:
            // The title ends just before the image and the space, which together end insets.right
            // from the right edge.
            result.origin.x = w - insets.right - image.width - space - title.size.width;
            break;
        case TitleAlignment::middle:
            // When hugging, the title takes the start of the centred content and the image follows
            // it. Otherwise the title starts at x 0.
            result.origin.x = hug ? w / 2 - content.width / 2 : 0;
            break;
        }
        break;
    case ImageSide::above:
        // When hugging, the title starts space past the image at the top of the centred content
        // block; otherwise it starts at the image height plus the space.
        result.origin.y = hug ? h / 2 - content.height / 2 + image.height + space : image.height + space;
        break;
    case ImageSide::below:
        // When hugging, the title takes the content block's low-y edge; otherwise it is shifted by
        // minus the space.
        result.origin.y = hug ? h / 2 - content.height / 2 : -space;
        break;
    case ImageSide::inherited:
        break;
    }
    return result;
}

bool ZRButtonCell::_shouldDrawTextWithDisabledAppearanceImpl() { return false; }
