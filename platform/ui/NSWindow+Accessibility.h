#pragma once

// NSWindow(Accessibility): a window is exposed as a window named by its title, a sheet as a sheet
// named by its label (or title); their children are the title bar's buttons, then the content.

#include "platform/ui/NSAccessibility.h"
#include "platform/ui/NSWindow.h"

namespace WindowAccessibility {

NSString accessibilityRole(NSWindow* self);
std::vector<Ref<NSObject>> accessibilityChildren(NSWindow* self);
// The label set with setAccessibilityLabel:, else the title; an untitled sheet's first text.
NSString accessibilityLabel(NSWindow* self);
void setAccessibilityLabel(NSWindow* self, NSString label);
// Whether the window takes the keyboard (the key window).
bool isAccessibilityFocused(NSWindow* self);
NSRect accessibilityFrame(NSWindow* self);

}  // namespace WindowAccessibility
