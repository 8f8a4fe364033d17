/*
 * Lays out, sizes and draws a button cell, and keeps the state behaviour of each button type.
 * Geometry starts in contentsOf, which gathers the resolved image side, the alignment, the
 * control's hugging flag, the image and title sizes and the gap. It then passes through place,
 * which picks the beside, stacked or centred layout. titleRectForBounds: and imageRectForBounds:
 * each run that whole layout, and drawing asks them for its rectangles. setButtonType: overwrites
 * highlightsBy and showsStateBy, which drawing and showsAlternate read together with the
 * highlighted flag and the state.
 */
#include "platform/ui/NSButtonCell.h"

#include <algorithm>

#include "platform/graphics/NSBezierPath.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSApplication.h"

OBJC_CLASS_IMPLEMENTATION(NSButtonCell);

namespace {

// Added between image and title only when both have width and they sit beside each other or
// stacked.
constexpr CGFloat kImageTitleGap = 2;
// Room the bezel takes around the contents of a bordered cell.
constexpr NSEdgeInsets kBezelInsets{4, 10, 4, 10};
constexpr CGFloat kBezelRadius = 4;
constexpr CGFloat kDimmedImageOpacity = 0.5;
// A highlight with either of these masks shades the bezel, or the whole frame of a borderless
// cell.
constexpr NSCellStyleMask kShadingMasks = NSChangeGrayCellMask | NSChangeBackgroundCellMask;

// The image position with Leading and Trailing resolved; None for NSNoImage and unknown values.
enum class Side { none, only, left, right, above, below, overlaps };
enum class Align { left, centre, right };

Side sideOf(NSCellImagePosition position) {
    // Read on each call, so Leading and Trailing follow the application's current layout direction
    // at every layout.
    const bool rightToLeft = NSApp()->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirectionRightToLeft;
    switch (position) {
        case NSImageOnly: return Side::only;
        case NSImageLeft: return Side::left;
        case NSImageRight: return Side::right;
        case NSImageBelow: return Side::below;
        case NSImageAbove: return Side::above;
        case NSImageOverlaps: return Side::overlaps;
        case NSImageLeading: return rightToLeft ? Side::right : Side::left;
        case NSImageTrailing: return rightToLeft ? Side::left : Side::right;
        default: return Side::none;
    }
}

Align alignOf(NSTextAlignment alignment) {
    // Whatever ControlText resolves to other than left or right centres the contents.
    switch (ControlText::resolvedAlignment(alignment)) {
        case NSTextAlignmentLeft: return Align::left;
        case NSTextAlignmentRight: return Align::right;
        default: return Align::centre;
    }
}

// What the layout of a cell works with.
struct Contents {
    Side side = Side::none;
    Align align = Align::centre;
    bool hug = false;
    NSSize image;
    NSSize title;
    CGFloat gap = 0;
};

bool beside(Side side) { return side == Side::left || side == Side::right; }
bool stacked(Side side) { return side == Side::above || side == Side::below; }

Contents contentsOf(NSButtonCell* cell) {
    Contents c;
    c.side = sideOf(cell->imagePosition());
    c.align = alignOf(cell->alignment());
    Ref<NSView> view = cell->controlView();
    static const SEL hugs = sel_registerName("imageHugsTitle");
    // Asked of the control view through the selector, so no view, or a view without
    // imageHugsTitle, means no hugging.
    c.hug = view && view->respondsToSelector(hugs) && objc::send<bool>(view.get(), hugs);
    // With NSNoImage the image size stays zero even when an image is set, so the image takes no
    // room.
    if (c.side != Side::none) {
        if (Ref<NSImage> image = cell->image()) c.image = image->size();
    }
    // ImageOnly leaves the title size zero.
    if (c.side != Side::only) c.title = ControlText::naturalSize(cell->attributedTitle());
    const bool both = c.image.width > 0 && c.title.width > 0;
    // For example, a 16x16 image and a 40x14 title placed Left get a gap of 2; with Overlaps, or
    // with an empty title, the gap is 0.
    c.gap = both && (beside(c.side) || stacked(c.side)) ? kImageTitleGap : 0;
    return c;
}

NSRect contentArea(NSButtonCell* cell, NSRect bounds) {
    // An unbordered cell lays out over the whole bounds.
    if (!cell->isBordered()) return bounds;
    // For example, bounds of 100x24 at the origin give an area at (10,4) of 80x16; bounds narrower
    // than 20 give a width of 0.
    return NSMakeRect(bounds.origin.x + kBezelInsets.left, bounds.origin.y + kBezelInsets.top,
                      std::max<CGFloat>(0, bounds.size.width - kBezelInsets.left - kBezelInsets.right),
                      std::max<CGFloat>(0, bounds.size.height - kBezelInsets.top - kBezelInsets.bottom));
}

// The image scaled down (keeping its proportions) to fit the room.
NSSize fitted(NSSize size, NSSize room) {
    // Images are only scaled down; a zero size fits any non-negative room and comes back as it is.
    if (size.width <= room.width && size.height <= room.height) return size;
    // For example, 32x32 in an 80x16 room gives a factor of min(2.5, 0.5) = 0.5, so 16x16; the
    // clamp keeps a negative room at factor 0.
    const CGFloat factor = std::max<CGFloat>(0, std::min(room.width / size.width, room.height / size.height));
    return NSMakeSize(size.width * factor, size.height * factor);
}

CGFloat alignedX(CGFloat width, NSRect area, Align align) {
    switch (align) {
        case Align::left: return area.origin.x;
        case Align::right: return CGRectGetMaxX(area) - width;
        case Align::centre: break;
    }
    // For example, width 40 in an area at x=10 that is 80 wide starts at 10 + (80 - 40) / 2 = 30.
    return area.origin.x + (area.size.width - width) / 2;
}

CGFloat centredY(CGFloat height, CGFloat top, CGFloat room) { return top + (room - height) / 2; }

struct Placement {
    NSRect image;
    NSRect title;
};

// Image and title beside each other: the image at its edge and the title in the rest, or both as
// one aligned block when hugging.
Placement placeBeside(const Contents& c, NSRect area, NSSize image) {
    const CGFloat rest = std::max<CGFloat>(0, area.size.width - image.width - c.gap);
    CGFloat imageX, titleX, titleWidth;
    if (c.hug) {
        // For example, image 16, gap 2 and title 40 centred in an area at x=10 that is 80 wide:
        // the 58-wide block starts at 21. Left puts the image at 21 and the title at 39; Right
        // puts the title at 21 and the image at 63.
        const CGFloat start = alignedX(image.width + c.gap + c.title.width, area, c.align);
        imageX = c.side == Side::left ? start : start + c.title.width + c.gap;
        titleX = c.side == Side::left ? start + image.width + c.gap : start;
        titleWidth = c.title.width;
    } else {
        // The title rectangle spans the rest, so the text is aligned within it by the cell's
        // alignment when drawn rather than here.
        imageX = c.side == Side::left ? area.origin.x : CGRectGetMaxX(area) - image.width;
        titleX = c.side == Side::left ? area.origin.x + image.width + c.gap : area.origin.x;
        titleWidth = rest;
    }
    // Image and title are each centred vertically on their own.
    return {NSMakeRect(imageX, centredY(image.height, area.origin.y, area.size.height), image.width, image.height),
            NSMakeRect(titleX, centredY(c.title.height, area.origin.y, area.size.height), titleWidth,
                       c.title.height)};
}

// Image above or below the title: the image at its edge and the title centred in the rest, or both
// as one centred block when hugging.
Placement placeStacked(const Contents& c, NSRect area, NSSize image) {
    // The image is centred horizontally whatever the alignment.
    const CGFloat imageX = area.origin.x + (area.size.width - image.width) / 2;
    const bool above = c.side == Side::above;
    CGFloat imageY, titleY;
    NSRect title;
    if (c.hug) {
        // For example, with an area at y=4 that is 56 high, image 32, gap 2 and title 14, the
        // 48-high block starts at 8. Above puts the image at 8 and the title at 42.
        const CGFloat top = centredY(image.height + c.gap + c.title.height, area.origin.y, area.size.height);
        imageY = above ? top : top + c.title.height + c.gap;
        titleY = above ? top + image.height + c.gap : top;
        title = NSMakeRect(alignedX(c.title.width, area, c.align), titleY, c.title.width, c.title.height);
    } else {
        const CGFloat rest = std::max<CGFloat>(0, area.size.height - image.height - c.gap);
        // In the flipped coordinates, Above pins the image to the area's top and Below pins it to
        // the bottom; the title is centred in what is left.
        imageY = above ? area.origin.y : CGRectGetMaxY(area) - image.height;
        const CGFloat restTop = above ? area.origin.y + image.height + c.gap : area.origin.y;
        title = NSMakeRect(area.origin.x, centredY(c.title.height, restTop, rest), area.size.width, c.title.height);
    }
    return {NSMakeRect(imageX, imageY, image.width, image.height), title};
}

// The title alone (no image, or an image under it): aligned within the area, centred vertically.
NSRect placeTitleAlone(const Contents& c, NSRect area) {
    const CGFloat y = centredY(c.title.height, area.origin.y, area.size.height);
    if (c.hug) return NSMakeRect(alignedX(c.title.width, area, c.align), y, c.title.width, c.title.height);
    // Without hugging, the title rectangle takes the full width and leaves alignment to the
    // drawing.
    return NSMakeRect(area.origin.x, y, area.size.width, c.title.height);
}

NSRect centredIn(NSSize size, NSRect area) {
    return NSMakeRect(area.origin.x + (area.size.width - size.width) / 2,
                      centredY(size.height, area.origin.y, area.size.height), size.width, size.height);
}

Placement place(NSButtonCell* cell, NSRect bounds) {
    const Contents c = contentsOf(cell);
    const NSRect area = contentArea(cell, bounds);
    // The image is fitted to the whole area, not to the room the title leaves.
    NSSize image = fitted(c.image, area.size);
    if (beside(c.side)) return placeBeside(c, area, image);
    if (stacked(c.side)) return placeStacked(c, area, image);
    // For ImageOnly the title rectangle is empty, at the area's centre.
    if (c.side == Side::only) return {centredIn(image, area), centredIn(CGSizeZero, area)};
    // NSNoImage, Overlaps and unknown positions land here; with NSNoImage the image rectangle is
    // an empty one at the centre.
    return {centredIn(image, area), placeTitleAlone(c, area)};
}

}  // namespace

NSButtonCell::NSButtonCell() : NSButtonCell(NSString("Button")) {}

NSButtonCell::NSButtonCell(NSString title) : NSCell(std::move(title)) {
    // The NSCell implementations are called directly, so no subclass override runs during
    // construction; the button type then sets the highlight and state masks.
    NSCell::setBorderedImpl(true);
    NSCell::setAlignmentImpl(NSTextAlignmentCenter);
    NSCell::setLineBreakModeImpl(NSLineBreakByClipping);
    setButtonTypeImpl(NSButtonTypeMomentaryPushIn);
}

NSButtonCell::NSButtonCell(NSImage* image) : NSButtonCell(NSString()) {
    NSCell::setImageImpl(image);
    // The field is set directly; with the empty title only the image is laid out and drawn.
    imagePosition_ = NSImageOnly;
}

// ---- contents -------------------------------------------------------------------------------

Ref<NSAttributedString> NSButtonCell::attributedTitleImpl() { return attributedStringValue(); }

void NSButtonCell::setAttributedTitleImpl(NSAttributedString* title) { setAttributedStringValue(title); }

NSString NSButtonCell::alternateTitleImpl() { return alternateTitle_.string(); }

void NSButtonCell::setAlternateTitleImpl(NSString title) {
    alternateTitle_.setString(std::move(title));
    updateControlView();
}

Ref<NSAttributedString> NSButtonCell::attributedAlternateTitleImpl() {
    // Built with the cell's current font and paragraph attributes, as the main title is.
    return alternateTitle_.attributed(textAttributes());
}

void NSButtonCell::setAttributedAlternateTitleImpl(NSAttributedString* title) {
    alternateTitle_.setAttributed(title);
    updateControlView();
}

Ref<NSImage> NSButtonCell::alternateImageImpl() { return alternateImage_; }

void NSButtonCell::setAlternateImageImpl(NSImage* image) {
    alternateImage_ = image;
    updateControlView();
}

NSCellImagePosition NSButtonCell::imagePositionImpl() { return imagePosition_; }

void NSButtonCell::setImagePositionImpl(NSCellImagePosition position) {
    imagePosition_ = position;
    updateControlView();
}

void NSButtonCell::setFontImpl(NSFont* font) {
    NSCell::setFontImpl(font);
    // A null font leaves the alternate title's attributes untouched.
    if (font) alternateTitle_.applyToAttributed({{NSFontAttributeName, Ref<NSObject>(font)}});
}

void NSButtonCell::setAlignmentImpl(NSTextAlignment alignment) {
    NSCell::setAlignmentImpl(alignment);
    // Only paragraph attributes are applied, so fonts inside an attributed alternate title
    // survive.
    alternateTitle_.applyToAttributed(paragraphAttributes());
}

// ---- behaviour ------------------------------------------------------------------------------

NSCellStyleMask NSButtonCell::highlightsByImpl() { return highlightsBy_; }

void NSButtonCell::setHighlightsByImpl(NSCellStyleMask mask) {
    highlightsBy_ = mask;
    updateControlView();
}

NSCellStyleMask NSButtonCell::showsStateByImpl() { return showsStateBy_; }

void NSButtonCell::setShowsStateByImpl(NSCellStyleMask mask) {
    showsStateBy_ = mask;
    updateControlView();
}

bool NSButtonCell::imageDimsWhenDisabledImpl() { return imageDimsWhenDisabled_; }

void NSButtonCell::setImageDimsWhenDisabledImpl(bool dims) {
    imageDimsWhenDisabled_ = dims;
    updateControlView();
}

NSButtonType NSButtonCell::buttonTypeImpl() { return buttonType_; }

void NSButtonCell::setButtonTypeImpl(NSButtonType type) {
    // Any masks set earlier with setHighlightsBy: or setShowsStateBy: are overwritten, so custom
    // masks must be set after the type.
    buttonType_ = type;
    switch (type) {
        case NSButtonTypeMomentaryLight:
            highlightsBy_ = kShadingMasks;
            showsStateBy_ = NSNoCellMask;
            break;
        case NSButtonTypePushOnPushOff:
        case NSButtonTypeOnOff:
            highlightsBy_ = NSPushInCellMask | kShadingMasks;
            showsStateBy_ = kShadingMasks;
            break;
        case NSButtonTypeToggle:
            highlightsBy_ = NSPushInCellMask | NSContentsCellMask;
            showsStateBy_ = NSContentsCellMask;
            break;
        case NSButtonTypeSwitch:
        case NSButtonTypeRadio:
            highlightsBy_ = NSContentsCellMask;
            showsStateBy_ = NSContentsCellMask;
            break;
        case NSButtonTypeMomentaryChange:
            highlightsBy_ = NSContentsCellMask;
            showsStateBy_ = NSNoCellMask;
            break;
        case NSButtonTypeMomentaryPushIn:
            highlightsBy_ = NSPushInCellMask | kShadingMasks;
            showsStateBy_ = NSNoCellMask;
            break;
    }
    updateControlView();
}

NSControlStateValue NSButtonCell::nextState() {
    switch (buttonType()) {
        case NSButtonTypePushOnPushOff:
        case NSButtonTypeToggle:
        case NSButtonTypeSwitch:
        case NSButtonTypeOnOff:
            // For example, a switch that is off turns on; any state other than off, mixed
            // included, turns off.
            return state() == NSControlStateValueOff ? NSControlStateValueOn : NSControlStateValueOff;
        // A click never turns a radio button off.
        case NSButtonTypeRadio: return NSControlStateValueOn;
        // Momentary types keep whatever state they have.
        default: return state();
    }
}

// ---- geometry -------------------------------------------------------------------------------

NSSize NSButtonCell::cellSizeForBoundsImpl(NSRect) {
    // The bounds are ignored; the size is the natural contents plus the bezel insets.
    const Contents c = contentsOf(this);
    NSSize size;
    if (beside(c.side)) {
        // For example, a bordered cell with a 16x16 image Left of a 40x14 title is 16 + 2 + 40 +
        // 20 = 78 wide and max(16, 14) + 8 = 24 high.
        size = NSMakeSize(c.image.width + c.gap + c.title.width, std::max(c.image.height, c.title.height));
    } else if (stacked(c.side)) {
        size = NSMakeSize(std::max(c.image.width, c.title.width), c.image.height + c.gap + c.title.height);
    } else {
        // ImageOnly, Overlaps and no image take the larger value in each dimension.
        size = NSMakeSize(std::max(c.image.width, c.title.width), std::max(c.image.height, c.title.height));
    }
    if (isBordered()) {
        size.width += kBezelInsets.left + kBezelInsets.right;
        size.height += kBezelInsets.top + kBezelInsets.bottom;
    }
    return size;
}

// Each call runs the full layout again.
NSRect NSButtonCell::titleRectForBoundsImpl(NSRect bounds) { return place(this, bounds).title; }

NSRect NSButtonCell::imageRectForBoundsImpl(NSRect bounds) { return place(this, bounds).image; }

// ---- drawing --------------------------------------------------------------------------------

bool NSButtonCell::showsAlternate() {
    // For example, a Toggle button shows its alternate contents both while pressed and while on; a
    // MomentaryChange button shows them only while pressed.
    return (isHighlighted() && (highlightsBy() & NSContentsCellMask)) ||
           (state() == NSControlStateValueOn && (showsStateBy() & NSContentsCellMask));
}

void NSButtonCell::drawWithFrameImpl(NSRect frame, NSView* view) {
    // A borderless cell still gets the bezel call while shaded, and that call draws only the
    // shade.
    const bool shaded = isHighlighted() && (highlightsBy() & kShadingMasks);
    if (isBordered() || shaded) drawBezelWithFrame(frame, view);
    drawInteriorWithFrame(frame, view);
}

void NSButtonCell::drawInteriorWithFrameImpl(NSRect frame, NSView* view) {
    const bool alternate = showsAlternate();
    const NSCellImagePosition position = imagePosition();
    if (position != NSNoImage) {
        // Without an alternate image, the normal image is shown even when the alternate contents
        // are due.
        Ref<NSImage> shown = alternate && alternateImage() ? alternateImage() : image();
        if (shown) drawImage(shown, imageRectForBounds(frame), view);
    }
    if (position != NSImageOnly) {
        // The alternate title is used only when its plain string is not empty.
        Ref<NSAttributedString> shown = alternate && !alternateTitle().isEmpty() ? attributedAlternateTitle()
                                                                                 : attributedTitle();
        // Empty titles are not drawn at all.
        if (shown && shown->length() > 0) drawTitle(shown, titleRectForBounds(frame), view);
    }
}

NSRect NSButtonCell::drawTitleImpl(NSAttributedString* title, NSRect frame, NSView*) {
    Ref<NSAttributedString> shown(title);
    // Dimming is decided through the dynamic method, so a subclass can change when the text looks
    // disabled.
    if (_shouldDrawTextWithDisabledAppearance()) shown = ControlText::dimmed(title);
    ControlText::draw(shown, frame, alignment(), true);
    return frame;
}

void NSButtonCell::drawImageImpl(NSImage* image, NSRect frame, NSView*) {
    if (!image) return;
    // When the control is disabled and dimming is on, the image is drawn at 0.5 opacity; the
    // control's enabled flag counts when the view is a control.
    const bool dim = imageDimsWhenDisabled() && !isControlEnabled();
    image->drawInRect(frame, CGRectZero, NSCompositingOperationSourceOver, dim ? kDimmedImageOpacity : 1);
}

void NSButtonCell::drawBezelWithFrameImpl(NSRect frame, NSView*) {
    // An unhighlighted cell draws as if no mask were set.
    const NSCellStyleMask mask = isHighlighted() ? highlightsBy() : NSNoCellMask;
    if (!isBordered()) {
        // A borderless cell draws only a 15% black overlay, and only when highlighted with a
        // shading mask.
        if (mask & kShadingMasks) {
            NSColor::colorWithWhite(0, 0.15)->setFill();
            NSRectFillUsingOperation(frame, NSCompositingOperationSourceOver);
        }
        return;
    }
    // Push-in or shading masks darken the fill to 0.82 white.
    const bool pressed = mask & (NSPushInCellMask | kShadingMasks);
    // Inset by half the 1-point line width so the stroke stays inside the frame.
    Ref<NSBezierPath> bezel = NSBezierPath::bezierPathWithRoundedRect(CGRectInset(frame, 0.5, 0.5), kBezelRadius,
                                                                      kBezelRadius);
    NSColor::colorWithWhite(pressed ? 0.82 : 1, 1)->setFill();
    bezel->fill();
    NSColor::colorWithWhite(0.65, 1)->setStroke();
    bezel->setLineWidth(1);
    bezel->stroke();
}
