/*
 * Exposes each link of a label as an accessibility link element, labelled with the link's
 * characters and framed by the link's shape, or by the label's bounds when nothing of it is shown.
 * An element is made once per link and stored on the link, so later calls reuse it and refresh
 * only its label and frame.
 */
#include "ZRKit/ZRLinkLabel+Accessibility.h"

#include "platform/ui/NSAccessibilityElement.h"

namespace LinkLabelAccessibility {
namespace {

// Only this byte's address matters: it is the associated-object key.
const char kElementKey = 0;

// The link's element, kept with the link.
Ref<NSAccessibilityElement> elementOfLink(ZRLinkLabel* label, ZRLink* link) {
    Ref<NSObject> stored = objc_getAssociatedObject(link, &kElementKey);
    if (auto* element = dynamic_cast<NSAccessibilityElement*>(stored.get())) return Ref<NSAccessibilityElement>(element);
    auto element = make<NSAccessibilityElement>();
    element->setRole(NSAccessibilityLinkRole);
    element->setActionName("click");
    element->setParentView(label);
    // Captures both weakly, so the element keeps neither the label nor the link alive.
    element->action = [weakLabel = Weak<ZRLinkLabel>(label), weakLink = Weak<ZRLink>(link)] {
        Ref<ZRLinkLabel> owner = weakLabel.lock();
        Ref<ZRLink> followed = weakLink.lock();
        if (owner && followed) owner->followLink(followed);
    };
    objc_setAssociatedObject(link, &kElementKey, element, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    return element;
}

}  // namespace

std::vector<Ref<NSObject>> accessibilityChildren(ZRLinkLabel* self) {
    const NSString text = self->stringValue();
    std::vector<Ref<NSObject>> children;
    for (const Ref<ZRLink>& link : self->links()) {
        const NSRange range = link->range();
        // Links reaching past the text's end get no element.
        if (range.location + range.length > text.length()) continue;
        Ref<NSAccessibilityElement> element = elementOfLink(self, link);
        element->setLabel(text.substringWithRange(range));
        Ref<NSBezierPath> shown = self->shapeOfLink(link);
        element->setFrameInParentView(shown->isEmpty() ? self->bounds() : shown->bounds());
        children.push_back(element);
    }
    return children;
}

OBJC_EXTENSION_METHOD(ZRLinkLabel, "accessibilityChildren", accessibilityChildren);

}  // namespace LinkLabelAccessibility
