#pragma once

// Accessibility: what assistive technology (a screen reader) learns of the interface.
//
// Views describe themselves through dynamic methods, so every class answers for itself and a
// subclass or an extension of it may answer differently (NSView+Accessibility.h lists them, with
// NSView's defaults). Whatever changes in a way a screen reader must hear of (the keyboard focus
// moved, a value changed, a window or sheet came or went, a window's content was replaced) is
// posted with NSAccessibilityPostNotification; the platform's accessibility bridge, when one is
// running, passes it on to the assistive technology.

#include <vector>

#include "platform/foundation/CGGeometry.h"
#include "platform/foundation/NSString.h"

// ---- roles: what an element is (NSAccessibilityRole answered by "accessibilityRole") ----
// An element whose role is empty is not exposed: its exposed descendants take its place.
PLATFORM_API extern const NSString NSAccessibilityUnknownRole;          // empty
PLATFORM_API extern const NSString NSAccessibilityWindowRole;
PLATFORM_API extern const NSString NSAccessibilitySheetRole;
PLATFORM_API extern const NSString NSAccessibilityButtonRole;
PLATFORM_API extern const NSString NSAccessibilityCheckBoxRole;
PLATFORM_API extern const NSString NSAccessibilityStaticTextRole;
PLATFORM_API extern const NSString NSAccessibilityLinkRole;
PLATFORM_API extern const NSString NSAccessibilityImageRole;
PLATFORM_API extern const NSString NSAccessibilityProgressIndicatorRole;
PLATFORM_API extern const NSString NSAccessibilityGroupRole;

// ---- notifications (the element posting them in brackets) ----
// The keyboard focus moved [the new first responder, or the window when it holds the focus itself].
PLATFORM_API extern const NSString NSAccessibilityFocusedUIElementChangedNotification;
// The element's value changed [a progress bar, a check box].
PLATFORM_API extern const NSString NSAccessibilityValueChangedNotification;
// The element's title or label changed [a window, a button, a text].
PLATFORM_API extern const NSString NSAccessibilityTitleChangedNotification;
// The element's enabled state changed [a control].
PLATFORM_API extern const NSString NSAccessibilityEnabledChangedNotification;
// Elements came into or left the element's subtree [a window whose content was replaced, a view].
PLATFORM_API extern const NSString NSAccessibilityLayoutChangedNotification;
// A window came on screen [the window].
PLATFORM_API extern const NSString NSAccessibilityWindowCreatedNotification;
// A window left the screen [the window].
PLATFORM_API extern const NSString NSAccessibilityWindowDestroyedNotification;
// A sheet came down over its parent window [the sheet window].
PLATFORM_API extern const NSString NSAccessibilitySheetCreatedNotification;
// A sheet was closed [the sheet window].
PLATFORM_API extern const NSString NSAccessibilitySheetClosedNotification;

// Tells the accessibility bridge, if one is registered, that `notification` happened to
// `element`. Costs one test when no bridge is registered (no assistive technology can be reached).
// Main thread only.
PLATFORM_API void NSAccessibilityPostNotification(NSObject* element, const NSString& notification);

// Where posted notifications go. The accessibility bridge (a layer above this one) registers itself
// when its library loads; it decides itself whether to start, on the first window it hears of.
using NSAccessibilityObserver = void (*)(NSObject* element, const NSString& notification);
PLATFORM_API void NSAccessibilitySetObserver(NSAccessibilityObserver observer);

// ---- what an element answers ----
// Every element (views and windows through their accessibility extensions, NSAccessibilityElement
// for the parts of a view that are no views) answers these selectors; the functions send them and
// answer the defaults below for an object that does not.
//   "accessibilityRole"            its role (NSAccessibilityUnknownRole: not exposed)
//   "accessibilityLabel"           what it is called ("")
//   "accessibilityValue"           its value: percent for a progress bar, 1 or 0 for a check box (0)
//   "isAccessibilityEnabled"       whether it takes actions (YES)
//   "isAccessibilityFocused"       whether it holds the keyboard focus (NO)
//   "accessibilityChildren"        its exposed children, front to back (none)
//   "accessibilityFrame"           its rectangle in host coordinates: top-left of the first screen,
//                                  y down (empty)
//   "accessibilityActionName"      the name of its one action ("": none)
//   "accessibilityPerformAction"   does that action as a click would; answers whether it could (NO)
PLATFORM_API NSString NSAccessibilityRoleOf(NSObject* element);
PLATFORM_API NSString NSAccessibilityLabelOf(NSObject* element);
PLATFORM_API double NSAccessibilityValueOf(NSObject* element);
PLATFORM_API bool NSAccessibilityIsEnabled(NSObject* element);
PLATFORM_API bool NSAccessibilityIsFocused(NSObject* element);
PLATFORM_API std::vector<Ref<NSObject>> NSAccessibilityChildrenOf(NSObject* element);
PLATFORM_API NSRect NSAccessibilityFrameOf(NSObject* element);
PLATFORM_API NSString NSAccessibilityActionNameOf(NSObject* element);
PLATFORM_API bool NSAccessibilityPerformAction(NSObject* element);
