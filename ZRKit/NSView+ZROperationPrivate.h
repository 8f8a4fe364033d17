#pragma once

// Inside the library: calls of NSView(ZROperation) methods through the runtime, so that the
// version of the view's most specific class (NSControl's, NSButton's) runs.

#include "ZRKit/NSView+ZROperation.h"

namespace ZROperation {

void dispatchSetOperation(NSView* view, const ZRStateOperation& operation, NSInteger state);
void dispatchAddOperation(NSView* view, const ZRStateOperation& operation, NSInteger state);
void dispatchUpdateState(NSView* view);
void dispatchUpdateForState(NSView* view, NSInteger state);
// The operation registered for state, nil when none.
Ref<ZROperationBlock> operationForState(NSView* view, NSInteger state);

// An operation that applies `change` to the view, held weakly: once the view is gone it does
// nothing.
template <class View, class Change>
ZRStateOperation onView(View* view, Change change) {
    Weak<View> weakView(view);
    return [weakView, change] {
        if (Ref<View> v = weakView.lock()) change(v.get());
    };
}

}  // namespace ZROperation
