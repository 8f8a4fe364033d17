/*
 * Answers accessibility queries for a window and registers them on NSWindow as extension methods.
 * A window reports the sheet role while it has a sheet parent, and the window role otherwise. Its
 * label comes from a stored label first, then from its title. An untitled sheet is named by the
 * label of its first static-text child. Its children are the content view and title bar, run
 * through ViewAccessibility::exposedElements. Its frame is converted from screen to host
 * coordinates.
 */
#include "platform/ui/NSWindow+Accessibility.h"

#include "platform/foundation/NSAttributedString.h"
#include "platform/ui/NSView+Accessibility.h"
#include "platform/ui/NSScreen.h"
#include "platform/ui/NSView.h"
#include "platform/ui/WindowTitleBar.h"

namespace WindowAccessibility {
namespace {

// Only the address of this constant is used, as the associated-object key under which
// setAccessibilityLabel stores the label.
const char kLabelKey = 0;

}  // namespace

NSString accessibilityRole(NSWindow* self) {
    return self->isSheet() ? NSAccessibilitySheetRole : NSAccessibilityWindowRole;
}

NSString accessibilityLabel(NSWindow* self) {
    Ref<NSObject> stored = objc_getAssociatedObject(self, &kLabelKey);
    // A label that was never set finds no stored object, so the cast yields null and the lookup
    // falls through to the title.
    if (auto* label = dynamic_cast<NSAttributedString*>(stored.get())) return label->string();
    // A titled window, or any window that is not a sheet, answers with its title even when the
    // title is empty.
    if (!self->title().isEmpty() || !self->isSheet()) return self->title();
    // An untitled sheet (an alert) is named by its message: its first text.
    for (const Ref<NSObject>& child : accessibilityChildren(self)) {
        if (NSAccessibilityRoleOf(child).isEqualToString(NSAccessibilityStaticTextRole)) return NSAccessibilityLabelOf(child);
    }
    // An untitled sheet with no static-text child has an empty label.
    return NSString();
}

void setAccessibilityLabel(NSWindow* self, NSString label) {
    // The window retains the wrapped label; a later call replaces the previous one under the same
    // key.
    objc_setAssociatedObject(self, &kLabelKey, make<NSAttributedString>(std::move(label)), OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

bool isAccessibilityFocused(NSWindow* self) { return self->isKeyWindow(); }

std::vector<Ref<NSObject>> accessibilityChildren(NSWindow* self) {
    std::vector<Ref<NSView>> views;
    // The content view is listed first and the title bar second.
    if (NSView* content = self->contentView()) views.emplace_back(content);
    // The title bar is in front of the content.
    if (WindowTitleBar* bar = self->titleBar()) views.emplace_back(bar);
    return ViewAccessibility::exposedElements(views);
}

// frame() is in screen coordinates, so it is converted to the host's coordinate space here.
NSRect accessibilityFrame(NSWindow* self) { return NSScreen::hostRectFromScreenRect(self->frame()); }

OBJC_EXTENSION_METHOD(NSWindow, "accessibilityRole", accessibilityRole);
OBJC_EXTENSION_METHOD(NSWindow, "accessibilityLabel", accessibilityLabel);
OBJC_EXTENSION_METHOD(NSWindow, "setAccessibilityLabel:", setAccessibilityLabel);
OBJC_EXTENSION_METHOD(NSWindow, "isAccessibilityFocused", isAccessibilityFocused);
OBJC_EXTENSION_METHOD(NSWindow, "accessibilityChildren", accessibilityChildren);
OBJC_EXTENSION_METHOD(NSWindow, "accessibilityFrame", accessibilityFrame);

}  // namespace WindowAccessibility
