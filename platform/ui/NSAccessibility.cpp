#include "platform/ui/NSAccessibility.h"

const NSString NSAccessibilityUnknownRole{""};
const NSString NSAccessibilityWindowRole{"AXWindow"};
const NSString NSAccessibilitySheetRole{"AXSheet"};
const NSString NSAccessibilityButtonRole{"AXButton"};
const NSString NSAccessibilityCheckBoxRole{"AXCheckBox"};
const NSString NSAccessibilityStaticTextRole{"AXStaticText"};
const NSString NSAccessibilityLinkRole{"AXLink"};
const NSString NSAccessibilityImageRole{"AXImage"};
const NSString NSAccessibilityProgressIndicatorRole{"AXProgressIndicator"};
const NSString NSAccessibilityGroupRole{"AXGroup"};

const NSString NSAccessibilityFocusedUIElementChangedNotification{"AXFocusedUIElementChanged"};
const NSString NSAccessibilityValueChangedNotification{"AXValueChanged"};
const NSString NSAccessibilityTitleChangedNotification{"AXTitleChanged"};
const NSString NSAccessibilityEnabledChangedNotification{"AXEnabledChanged"};
const NSString NSAccessibilityLayoutChangedNotification{"AXLayoutChanged"};
const NSString NSAccessibilityWindowCreatedNotification{"AXWindowCreated"};
const NSString NSAccessibilityWindowDestroyedNotification{"AXWindowDestroyed"};
const NSString NSAccessibilitySheetCreatedNotification{"AXSheetCreated"};
const NSString NSAccessibilitySheetClosedNotification{"AXSheetClosed"};

namespace {
// Set once, when the bridge's library loads, before any window exists; read on the main thread.
NSAccessibilityObserver observer = nullptr;
}  // namespace

void NSAccessibilityPostNotification(NSObject* element, const NSString& notification) {
    if (observer && element) observer(element, notification);
}

void NSAccessibilitySetObserver(NSAccessibilityObserver newObserver) { observer = newObserver; }
