#pragma once

// The ATK object that stands for one element (a window, a view, a part of a view). Each implements
// AtkComponent, and only the other interfaces its element's kind calls for: AtkAction when it has
// an action, AtkValue for a progress bar, AtkImage for an image, AtkWindow for a window or sheet.
// The object is made on the first request and kept with its element; once the element is gone it
// answers as defunct.

#include <atk/atk.h>

#include <vector>

#include "platform/accessibility/ValueChangeThrottle.h"
#include "platform/runtime/NSObject.h"

namespace AtkElementObject {

// The element's object, without a new reference (the element keeps it). `parent` becomes its
// accessible parent when given.
AtkObject* of(NSObject* element, AtkObject* parent = nullptr);
// The element an object stands for; nil once it is gone or for an object not made here.
Ref<NSObject> elementOf(AtkObject* object);
ValueChangeThrottle& valueThrottleOf(AtkObject* object);
// The children last announced to assistive technology, so that a change of them is announced as
// the children that left and those that came.
std::vector<Weak<NSObject>>& announcedChildrenOf(AtkObject* object);

}  // namespace AtkElementObject
