#pragma once

// WindowTitleBarButton(Accessibility): the title bar's buttons are named by what they do.

#include "platform/ui/WindowTitleBar.h"

namespace TitleBarButtonAccessibility {

NSString accessibilityLabel(WindowTitleBarButton* self);

}  // namespace TitleBarButtonAccessibility
