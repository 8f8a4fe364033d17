/*
 * Defines the role and notification names as constant strings, forwards each posted notification
 * to the single registered observer, and reads an element's accessibility answers by sending it
 * dynamic selectors. Posting does nothing until NSAccessibilitySetObserver has set an observer,
 * and nothing for a null element. Each query first asks whether the element responds to the
 * selector and otherwise returns a fixed default, so plain objects with no accessibility methods
 * still get an answer.
 */
#include "platform/ui/NSAccessibility.h"

#include "platform/runtime/Send.h"

// The empty role marks an element that is not exposed; it is also what NSAccessibilityRoleOf
// returns for an object without accessibilityRole.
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
    // Both must be present: a null element is dropped silently even when an observer is set.
    if (observer && element) observer(element, notification);
}

// A later call replaces the observer, and passing nullptr turns posting off again.
void NSAccessibilitySetObserver(NSAccessibilityObserver newObserver) { observer = newObserver; }

namespace {

// The element's answer to `selector`, or `fallback` when it has no such method.
template <class R>
R ask(NSObject* element, const char* selector, R fallback) {
    const SEL sel = sel_registerName(selector);
    // A null element and one that lacks the method both get the fallback, so send is reached only
    // for an element that implements the selector, and R must match the type that method returns.
    if (!element || !element->respondsToSelector(sel)) return fallback;
    return objc::send<R>(element, sel);
}

}  // namespace

NSString NSAccessibilityRoleOf(NSObject* element) { return ask(element, "accessibilityRole", NSAccessibilityUnknownRole); }
NSString NSAccessibilityLabelOf(NSObject* element) { return ask(element, "accessibilityLabel", NSString()); }
// An object without accessibilityValue reads as 0, the same as an unchecked check box or an empty
// progress bar.
double NSAccessibilityValueOf(NSObject* element) { return ask(element, "accessibilityValue", 0.0); }
bool NSAccessibilityIsEnabled(NSObject* element) { return ask(element, "isAccessibilityEnabled", true); }
bool NSAccessibilityIsFocused(NSObject* element) { return ask(element, "isAccessibilityFocused", false); }
std::vector<Ref<NSObject>> NSAccessibilityChildrenOf(NSObject* element) {
    return ask(element, "accessibilityChildren", std::vector<Ref<NSObject>>());
}
NSRect NSAccessibilityFrameOf(NSObject* element) { return ask(element, "accessibilityFrame", NSRect()); }
NSString NSAccessibilityActionNameOf(NSObject* element) { return ask(element, "accessibilityActionName", NSString()); }
// An object without the selector reports false, meaning the action could not be done.
bool NSAccessibilityPerformAction(NSObject* element) { return ask(element, "accessibilityPerformAction", false); }
