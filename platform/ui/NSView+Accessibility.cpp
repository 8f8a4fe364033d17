/*
 * Answers NSView's accessibility questions from associated objects and the view tree, and
 * registers those answers as NSView methods. The label and title element live as associations on
 * the view; children come from exposedElements, which flattens unexposed views into their exposed
 * descendants and orders the result by position; frames go from view coordinates through window
 * and screen into host coordinates.
 */
#include "platform/ui/NSView+Accessibility.h"

#include "platform/foundation/NSAttributedString.h"
#include "platform/ui/NSScreen.h"
#include "platform/ui/ReadingOrder.h"

namespace ViewAccessibility {
namespace {

// Only the addresses of these two constants matter: each is a distinct association key, so the
// label and title element never overwrite each other.
const char kLabelKey = 0;
const char kTitleElementKey = 0;

}  // namespace

NSString accessibilityRole(NSView*) { return NSAccessibilityUnknownRole; }

NSString accessibilityLabel(NSView* self) {
    Ref<NSObject> stored = objc_getAssociatedObject(self, &kLabelKey);
    // The label is stored as an attributed string; anything else under the key is ignored and the
    // title element is tried next.
    if (auto* label = dynamic_cast<NSAttributedString*>(stored.get())) return label->string();
    if (Ref<NSView> title = accessibilityTitleUIElement(self)) return NSAccessibilityLabelOf(title);
    return NSString();
}

void setAccessibilityLabel(NSView* self, NSString label) {
    objc_setAssociatedObject(self, &kLabelKey, make<NSAttributedString>(std::move(label)), OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

Ref<NSView> accessibilityTitleUIElement(NSView* self) {
    Ref<NSObject> element = objc_getAssociatedObject(self, &kTitleElementKey);
    return Ref<NSView>(dynamic_cast<NSView*>(element.get()));
}

void setAccessibilityTitleUIElement(NSView* self, NSView* element) {
    // Stored with the assign policy, so the view does not retain its title element.
    objc_setAssociatedObject(self, &kTitleElementKey, element, OBJC_ASSOCIATION_ASSIGN);
}

bool isAccessibilityFocused(NSView* self) {
    Ref<NSWindow> window = self->window();
    return window && window->firstResponder().get() == self;
}

std::vector<Ref<NSObject>> accessibilityChildren(NSView* self) { return exposedElements(self->subviews()); }

NSRect accessibilityFrame(NSView* self) { return hostRectOfViewRect(self, self->bounds()); }

std::vector<Ref<NSObject>> exposedElements(const std::vector<Ref<NSView>>& views) {
    std::vector<Ref<NSObject>> exposed;
    for (const auto& view : views) {
        if (view->isHidden()) continue;
        // A view with a role is kept whole; one with the unknown role gives way to its own
        // accessibility children, which for a plain view are already flattened the same way.
        if (!NSAccessibilityRoleOf(view).isEqualToString(NSAccessibilityUnknownRole)) {
            exposed.push_back(view);
        } else {
            std::vector<Ref<NSObject>> inner = NSAccessibilityChildrenOf(view);
            exposed.insert(exposed.end(), inner.begin(), inner.end());
        }
    }
    // In the order a person reads them, which a screen reader's reading follows: the elements of
    // views that are not exposed mix with the rest.
    std::vector<NSRect> boxes;
    boxes.reserve(exposed.size());
    for (const auto& element : exposed) boxes.push_back(NSAccessibilityFrameOf(element));
    std::vector<Ref<NSObject>> sorted;
    sorted.reserve(exposed.size());
    // readingOrder returns indices into boxes, so each element is picked back out of exposed by
    // its position.
    for (std::size_t index : readingOrder(boxes)) sorted.push_back(exposed[index]);
    return sorted;
}

NSRect hostRectOfViewRect(NSView* view, NSRect rect) {
    Ref<NSWindow> window = view->window();
    if (!window) return NSRect();
    // View rectangle to window base, then to screen, then to host coordinates.
    return NSScreen::hostRectFromScreenRect(window->convertRectToScreen(view->convertRectToView(rect, nullptr)));
}

OBJC_EXTENSION_METHOD(NSView, "accessibilityRole", accessibilityRole);
OBJC_EXTENSION_METHOD(NSView, "accessibilityLabel", accessibilityLabel);
OBJC_EXTENSION_METHOD(NSView, "setAccessibilityLabel:", setAccessibilityLabel);
OBJC_EXTENSION_METHOD(NSView, "accessibilityTitleUIElement", accessibilityTitleUIElement);
OBJC_EXTENSION_METHOD(NSView, "setAccessibilityTitleUIElement:", setAccessibilityTitleUIElement);
OBJC_EXTENSION_METHOD(NSView, "isAccessibilityFocused", isAccessibilityFocused);
OBJC_EXTENSION_METHOD(NSView, "accessibilityChildren", accessibilityChildren);
OBJC_EXTENSION_METHOD(NSView, "accessibilityFrame", accessibilityFrame);

}  // namespace ViewAccessibility
