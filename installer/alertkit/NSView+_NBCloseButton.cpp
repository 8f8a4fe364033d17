/*
 * Keeps one close button per view in a box that holds it weakly and is stored as an associated
 * object. The button is added once, with a target and action. closeButton reads the box back, and
 * addCloseByTarget stops when it finds a button.
 */
#include "installer/alertkit/NSView+_NBCloseButton.h"

namespace NBCloseButtonHost {
namespace {

// Only this variable's address serves as the association key.
const char kCloseButtonKey = 0;

// Holds the button weakly: the associated object is this box, not the button.
class WeakButtonBox : public NSObject {
    OBJC_CLASS_NAMED(WeakButtonBox, NSObject, "NBCloseButtonHost.WeakButtonBox")
public:
    Weak<NBCloseButton> button;
};

}  // namespace
}  // namespace NBCloseButtonHost

OBJC_CLASS_IMPLEMENTATION(NBCloseButtonHost::WeakButtonBox);

namespace NBCloseButtonHost {

Ref<NBCloseButton> closeButton(NSView* self) {
    Ref<NSObject> stored = objc_getAssociatedObject(self, &kCloseButtonKey);
    // No box, or a button that has been freed, reads as nil.
    if (!stored || !stored->isKindOfClass(WeakButtonBox::staticClass())) return nullptr;
    return static_cast<WeakButtonBox*>(stored.get())->button.lock();
}

void setCloseButton(NSView* self, NBCloseButton* button) {
    auto box = make<WeakButtonBox>();
    box->button = button;
    objc_setAssociatedObject(self, &kCloseButtonKey, box.get(), OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

void addCloseByTarget(NSView* self, NSObject* target, SEL action) {
    if (closeButton(self)) return;
    auto button = make<NBCloseButton>();
    button->initWithFrame(CGRectZero);
    self->addSubview(button.get());
    setCloseButton(self, button.get());
    const CGFloat height = self->bounds().size.height;
    // In unflipped coordinates a 100-point-tall view puts the button at y 78, so its top is 10
    // points below the top edge.
    button->setFrame(NSMakeRect(10, height - 10 - 12, 12, 12));
    button->setAutoresizingMask(NSViewMaxXMargin | NSViewMinYMargin);
    button->setTarget(target);
    button->setAction(action);
}

OBJC_EXTENSION_METHOD(NSView, "closeButton", closeButton);
OBJC_EXTENSION_METHOD(NSView, "setCloseButton:", setCloseButton);
OBJC_EXTENSION_METHOD(NSView, "addCloseByTarget:action:", addCloseByTarget);
OBJC_EXTENSION_PROPERTY(NSView, "closeButton", "T@\"NBCloseButton\",W,N");

}  // namespace NBCloseButtonHost
