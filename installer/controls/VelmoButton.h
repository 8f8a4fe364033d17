#pragma once

// A borderless button that shows an image per state — normal, hovered, pressed, disabled, and a
// checked variant of normal and hovered — follows the pointer with a tracking area of its own and
// draws through the kit's button cell. Interface files make it by class name and set its images
// by key.
//
// Every look goes through five operations that subclasses override (setupStyle, normalStatus,
// hoverStatus, mouseDownStatus, disableStatus), calling this class's for the image. An image set
// from outside with setImage: becomes the normal image; the status operations set theirs with
// setImageByInner raised, so that setImage: knows them apart.
//
// Made in code: make<VelmoButton>(), then initWithFrame(frame) (as interface files send
// initWithCoder:), so that a subclass's operations style it.

#include "platform/graphics/NSImage.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSTrackingArea.h"

class VelmoButton : public NSButton {
    OBJC_CLASS(VelmoButton, NSButton)
public:
    VelmoButton() = default;

    OBJC_PROPERTY(Ref<NSTrackingArea>, trackingArea, setTrackingArea)
    // Setting an image stores it; it shows with the next status change.
    OBJC_PROPERTY(Ref<NSImage>, normalImage, setNormalImage)
    OBJC_PROPERTY(Ref<NSImage>, hoverdImage, setHoverdImage)
    OBJC_PROPERTY(Ref<NSImage>, checkedImage, setCheckedImage)
    OBJC_PROPERTY(Ref<NSImage>, checkedHoverImage, setCheckedHoverImage)
    OBJC_PROPERTY(Ref<NSImage>, mousedownImage, setMousedownImage)
    OBJC_PROPERTY(Ref<NSImage>, disableImage, setDisableImage)
    // The next setImage: comes from the button itself.
    OBJC_PROPERTY(bool, setImageByInner, setSetImageByInner)
    OBJC_PROPERTY(bool, isMouseIn, setIsMouseIn)
    // Show the checked images; set by the owner.
    OBJC_PROPERTY(bool, isChecked, setIsChecked)

    // The inherited initialiser, then setupStyle (for a coder, only when the inherited one took it).
    OBJC_OVERRIDE(void, initWithFrame, NSRect)
    OBJC_OVERRIDE(bool, initWithCoder, NSCoder*)

    // Run once: the current image becomes the normal image; no bezel; a tracking area over the
    // bounds; a layer with 5-point corners; the kit's button cell (title and image 3 points apart,
    // 10 points of margin) unless one is installed; highlight by contents; then the look of the
    // enabled state.
    OBJC_METHOD(void, setupStyle, "setupStyle")
    OBJC_METHOD(void, normalStatus, "normalStatus")
    OBJC_METHOD(void, hoverStatus, "hoverStatus")
    OBJC_METHOD(void, mouseDownStatus, "mouseDownStatus")
    OBJC_METHOD(void, disableStatus, "disableStatus")

    OBJC_OVERRIDE(Ref<NSImage>, image)
    OBJC_OVERRIDE(void, setImage, NSImage*)
    OBJC_OVERRIDE(void, updateTrackingAreas)
    OBJC_OVERRIDE(void, mouseEntered, NSEvent*)
    OBJC_OVERRIDE(void, mouseExited, NSEvent*)
    // Pressed look, the inherited tracking loop (which sends the action on a release inside), then
    // the hover or normal look by where the mouse went down — unless the action disabled it.
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(bool, isEnabled)
    OBJC_OVERRIDE(void, setEnabled, bool)

    // Entered and exited, always active.
    static constexpr NSTrackingAreaOptions trackingOptions =
        NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways;

protected:
    // Shows `image` as the button's own, not as a new normal image.
    void showOwnImage(NSImage* image);

private:
    bool showsImages();
    void replaceCellWithKitCell();
    void addOwnTrackingArea();
};
