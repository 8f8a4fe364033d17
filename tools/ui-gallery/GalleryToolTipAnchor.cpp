/*
 * Keeps one tracking area over the label's current bounds, so entering and leaving the label shows
 * and hides its tip through ToolTipWindow.
 */
#include "tools/ui-gallery/GalleryToolTipAnchor.h"

#include "installer/controls/ToolTipWindow.h"

OBJC_CLASS_IMPLEMENTATION(GalleryToolTipAnchor);

void GalleryToolTipAnchor::updateTrackingAreasImpl() {
    NSTextField::updateTrackingAreasImpl();
    // The old area is replaced on each update because its rectangle would no longer match after a
    // resize.
    if (area_) removeTrackingArea(area_);
    area_ = make<NSTrackingArea>(bounds(), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways, this, nullptr);
    addTrackingArea(area_);
}

void GalleryToolTipAnchor::mouseEnteredImpl(NSEvent*) {
    Weak<GalleryToolTipAnchor> weakSelf(this);
    // The callback holds the label weakly, so a label freed while its tip is up is not kept alive
    // just to hide it.
    ToolTipWindow::showForAnchor(this, ToolTipWindow::styledText(tip), [weakSelf] {
        if (Ref<GalleryToolTipAnchor> self = weakSelf.lock()) ToolTipWindow::hideForAnchor(self);
    });
}

void GalleryToolTipAnchor::mouseExitedImpl(NSEvent*) { ToolTipWindow::hideForAnchor(this); }
