/*
 * Adapts the view-level per-state operations to NSButton. The mouse handlers apply hover and press
 * looks only while the button is enabled. The state setters wrap a change to the button in an
 * operation through onView and register it for one state with dispatchAddOperation. Everything is
 * installed as NSButton methods by the static initializer at the end.
 */
#include "ZRKit/NSButton+ZROperation.h"

#include "ZRKit/NSButton+TitleColor.h"
#include "ZRKit/NSObject+ZR_Runtime.h"
#include "ZRKit/NSView+ZROperationPrivate.h"

namespace ZROperation {

namespace {

SEL sel(const char* name) { return sel_registerName(name); }

}  // namespace

// Exchanges setEnabled: and zr_setEnabled: on cls.
void __subClassMethods(NSButton*, Class cls) { zr_swizzleMethod(cls, sel("setEnabled:"), sel("zr_setEnabled:")); }

void zr_mouseEntered(NSButton* self, NSEvent* event) {
    if (self->isEnabled()) objc::send<void>(self, sel("__mouseEnter:"), event);
}

void zr_mouseExited(NSButton* self, NSEvent* event) {
    if (self->isEnabled()) objc::send<void>(self, sel("__mouseExited:"), event);
}

void zr_mouseDown(NSButton* self, NSEvent* event) {
    // The pressed look is applied before the button's own tracking, which returns only after the
    // mouse goes up. The state is recomputed afterwards only if the button is still enabled, since
    // its action may have disabled it.
    if (self->isEnabled() && operationForState(self, ZRViewStatePressed)) {
        dispatchUpdateForState(self, ZRViewStatePressed);
        objc::send<void>(self, sel("zr_mouseDown:"), event);
        if (self->isEnabled()) dispatchUpdateState(self);
        return;
    }
    objc::send<void>(self, sel("zr_mouseDown:"), event);
}

void zr_mouseUp(NSButton* self, NSEvent* event) { objc::send<void>(self, sel("zr_mouseUp:"), event); }

void setImage(NSButton* self, NSImage* image, NSInteger state) {
    Ref<NSImage> value(image);
    if (state == ZRViewStatePressed) {
        // Capturing a Ref keeps the image alive until the operation runs.
        dispatchAddOperation(self, onView(self, [value](NSButton* b) {
                                 Ref<NSCell> cell = b->cell();
                                 if (cell && cell->isKindOfClass(NSButtonCell::staticClass())) {
                                     // Highlighting by contents makes the cell show the alternate
                                     // image while pressed.
                                     static_cast<NSButtonCell*>(cell.get())->setHighlightsBy(NSContentsCellMask);
                                 }
                                 b->setAlternateImage(value);
                             }),
                             state);
        return;
    }
    dispatchAddOperation(self, onView(self, [value](NSButton* b) { b->setImage(value); }), state);
}

void setTitle(NSButton* self, const NSString& title, NSInteger state) {
    dispatchAddOperation(self, onView(self, [title](NSButton* b) { b->setTitle(title); }), state);
}

void setTitleColor(NSButton* self, NSColor* color, NSInteger state) {
    Ref<NSColor> value(color);
    dispatchAddOperation(self, onView(self, [value](NSButton* b) { TitleColor::setTitleColor(b, value); }), state);
}

namespace {
using ButtonEvent = void (*)(NSButton*, NSEvent*);
// Registration runs during static initialization. The && chain stops at the first failed
// declaration, and the casts pick the NSButton overloads among same-named functions.
const bool buttonOperationsRegistered =
    objc::detail::declareExtensionMethod<NSButton, static_cast<void (*)(NSButton*, Class)>(&__subClassMethods)>(
        "__subClassMethods:") &&
    objc::detail::declareExtensionMethod<NSButton, static_cast<ButtonEvent>(&zr_mouseEntered)>("zr_mouseEntered:") &&
    objc::detail::declareExtensionMethod<NSButton, static_cast<ButtonEvent>(&zr_mouseExited)>("zr_mouseExited:") &&
    objc::detail::declareExtensionMethod<NSButton, static_cast<ButtonEvent>(&zr_mouseDown)>("zr_mouseDown:") &&
    objc::detail::declareExtensionMethod<NSButton, static_cast<ButtonEvent>(&zr_mouseUp)>("zr_mouseUp:") &&
    objc::detail::declareExtensionMethod<NSButton, &setImage>("setImage:forState:") &&
    objc::detail::declareExtensionMethod<NSButton, &setTitle>("setTitle:forState:") &&
    objc::detail::declareExtensionMethod<NSButton, static_cast<void (*)(NSButton*, NSColor*, NSInteger)>(
                                                       &setTitleColor)>("setTitleColor:forState:");
}  // namespace

}  // namespace ZROperation
