/*
 * Both initialisers end in setupStyle, which installs the kit cell when needed and shows the look
 * for the enabled state. The status operations pick a stored state image and show it through
 * showOwnImage. Pointer events and mouseDown drive hover, normal and pressed looks, and
 * setEnabled: drives normal or disabled ones.
 */
#include "installer/controls/VelmoButton.h"

#include "ZRKit/ZRButtonCell.h"
#include "platform/ui/NSCoder.h"
#include "platform/ui/NSEvent.h"

OBJC_CLASS_IMPLEMENTATION(VelmoButton);

void VelmoButton::initWithFrameImpl(NSRect frame) {
    NSButton::initWithFrameImpl(frame);
    setupStyle();
}

bool VelmoButton::initWithCoderImpl(NSCoder* coder) {
    if (!NSButton::initWithCoderImpl(coder)) return false;
    setupStyle();
    return true;
}

void VelmoButton::showOwnImage(NSImage* image) {
    // setImageImpl consumes the flag and lowers it again after this one call.
    setSetImageByInner(true);
    setImage(image);
}

// The state images show unless the button shows no image at all.
bool VelmoButton::showsImages() { return imagePosition() != NSNoImage; }

void VelmoButton::addOwnTrackingArea() {
    auto area = make<NSTrackingArea>(bounds(), trackingOptions, this, nullptr);
    setTrackingArea(area);
    addTrackingArea(area);
}

void VelmoButton::replaceCellWithKitCell() {
    // These live in the cell, so they are read before setCell and set again on the new one.
    Ref<NSImage> keptImage = image();
    const NSCellImagePosition keptPosition = imagePosition();
    const NSString keptTitle = title();
    Ref<NSFont> keptFont = font();
    const NSTextAlignment keptAlignment = alignment();
    const bool keptEnabled = isEnabled();
    auto kitCell = make<ZRButtonCell>();
    setCell(kitCell);
    setBordered(false);
    setFocusRingType(NSFocusRingTypeNone);
    setImage(keptImage);
    setImagePosition(keptPosition);
    setTitle(keptTitle);
    setFont(keptFont);
    setAlignment(keptAlignment);
    setEnabled(keptEnabled);
    kitCell->setTitleImageSpace(3);
    kitCell->setHorizontalMarigin(10);
}

void VelmoButton::setupStyleImpl() {
    // Stored before the cell swap, so an image from the interface file becomes the normal image
    // without a setter call.
    setNormalImage(image());
    setBordered(false);
    addOwnTrackingArea();
    setWantsLayer(true);
    if (Ref<CALayer> l = layer()) l->setCornerRadius(5);
    Ref<NSCell> c = cell();
    if (!(c && c->isKindOfClass(ZRButtonCell::staticClass()))) replaceCellWithKitCell();
    c = cell();
    // Highlighting by contents lets the cell show the alternate image while pressed. Images are
    // not dimmed when disabled, because disableImage supplies that look.
    if (c && c->isKindOfClass(NSButtonCell::staticClass())) {
        auto* buttonCell = static_cast<NSButtonCell*>(c.get());
        buttonCell->setHighlightsBy(NSContentsCellMask);
        buttonCell->setImageDimsWhenDisabled(false);
    }
    if (isEnabled()) normalStatus();
    else disableStatus();
}

// ---- the looks ---------------------------------------------------------------------------------

void VelmoButton::normalStatusImpl() {
    // A disabled button keeps its disabled image, and a button whose image position is none keeps
    // what it shows.
    if (!showsImages() || !isEnabled()) return;
    Ref<NSImage> shown = normalImage();
    if (isChecked() && checkedImage()) shown = checkedImage();
    showOwnImage(shown);
}

void VelmoButton::hoverStatusImpl() {
    if (!showsImages() || !isEnabled()) return;
    // A checked button without checkedHoverImage keeps its current image instead of falling back
    // to the unchecked hover image.
    if (isChecked()) {
        if (Ref<NSImage> hovered = checkedHoverImage()) showOwnImage(hovered);
        return;
    }
    Ref<NSImage> hovered = hoverdImage();
    showOwnImage(hovered ? hovered : normalImage());
}

void VelmoButton::mouseDownStatusImpl() {
    if (!showsImages()) return;
    // checkedHoverImage wins whenever one is set, checked or not. With neither image the look
    // stays as it was. The chosen image also becomes the alternate image that the cell shows while
    // highlighted.
    Ref<NSImage> pressed = checkedHoverImage() ? checkedHoverImage() : mousedownImage();
    if (!pressed) return;
    setAlternateImage(pressed);
    showOwnImage(pressed);
}

void VelmoButton::disableStatusImpl() {
    if (Ref<NSImage> disabled = disableImage()) showOwnImage(disabled);
}

// ---- image and enabled state -------------------------------------------------------------------

Ref<NSImage> VelmoButton::imageImpl() { return NSButton::imageImpl(); }

void VelmoButton::setImageImpl(NSImage* image) {
    NSButton::setImageImpl(image);
    // Only an outside call changes normalImage; the flag is lowered either way, so it covers one
    // call.
    if (!setImageByInner()) setNormalImage(image);
    setSetImageByInner(false);
}

bool VelmoButton::isEnabledImpl() { return NSButton::isEnabledImpl(); }

void VelmoButton::setEnabledImpl(bool enabled) {
    NSButton::setEnabledImpl(enabled);
    if (enabled) normalStatus();
    else disableStatus();
}

// ---- the pointer -------------------------------------------------------------------------------

void VelmoButton::updateTrackingAreasImpl() {
    Ref<NSTrackingArea> own = trackingArea();
    if (own) {
        for (const auto& area : trackingAreas()) {
            if (area == own) {
                removeTrackingArea(own);
                break;
            }
        }
    }
    addOwnTrackingArea();
}

void VelmoButton::mouseEnteredImpl(NSEvent*) {
    setIsMouseIn(true);
    if (isEnabled()) hoverStatus();
}

void VelmoButton::mouseExitedImpl(NSEvent*) {
    setIsMouseIn(false);
    if (isEnabled()) normalStatus();
}

void VelmoButton::mouseDownImpl(NSEvent* event) {
    if (!isEnabled()) {
        NSButton::mouseDownImpl(event);
        return;
    }
    // Holds the button through the tracking loop and its action, which may remove it from its
    // view.
    Ref<VelmoButton> keep(this);
    mouseDownStatus();
    NSButton::mouseDownImpl(event);
    // A button its own action disabled keeps the disabled look.
    if (!isEnabled()) return;
    // Where the mouse went down, not where it was released, decides the look after the click.
    if (Ref<NSView> parent = superview()) {
        const NSPoint down = parent->convertPointFromView(event->locationInWindow(), nullptr);
        // frame is in the superview's coordinates, so the converted point is compared with it
        // directly. Without a superview, isMouseIn keeps its last value.
        setIsMouseIn(NSPointInRect(down, frame()));
    }
    if (isMouseIn()) hoverStatus();
    else normalStatus();
}
