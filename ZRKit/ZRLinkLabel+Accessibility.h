#pragma once

// ZRLinkLabel(Accessibility): a link label is exposed as static text holding its text, with each
// of its links as a child: a link named by its text whose action "click" follows it as a click
// does. Installed as the label's "accessibilityChildren".

#include "ZRKit/ZRLinkLabel.h"

namespace LinkLabelAccessibility {

// One element per link, in the order the links were made; the same element for a link each time.
ZRKIT_API std::vector<Ref<NSObject>> accessibilityChildren(ZRLinkLabel* self);

}  // namespace LinkLabelAccessibility
