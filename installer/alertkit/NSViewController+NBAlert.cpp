/*
 * Presents a view controller through a new NBAlert and lets the controller end its own sheet with
 * a code. endSheet uses the close code.
 */
#include "installer/alertkit/NSViewController+NBAlert.h"

namespace NBAlertPresenting {

void beginSheetWithCompletion(NSViewController* self, NBAlert::Completion completion) {
    make<NBAlert>()->beginSheetViewController(self, std::move(completion));
}

void endSheet(NSViewController* self) { endSheetWithCode(self, NBAlertCodeClose); }

void endSheetWithCode(NSViewController* self, NSModalResponse code) {
    // Does not load the view just to end a sheet. With no window or no sheet parent, nothing
    // happens.
    if (!self->isViewLoaded()) return;
    Ref<NSWindow> window = self->view()->window();
    Ref<NSWindow> parent = window ? window->sheetParent() : nullptr;
    if (parent) parent->endSheet(window.get(), code);
}

OBJC_EXTENSION_METHOD(NSViewController, "endSheet", endSheet);
OBJC_EXTENSION_METHOD(NSViewController, "endSheetWithCode:", endSheetWithCode);

}  // namespace NBAlertPresenting
