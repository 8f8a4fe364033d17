/*
 * Puts up the gallery's alert sheets. showAlert: reads the sender view's tag as a Kind and calls
 * show(). show() needs window set beforehand. It sets alignment, close button and fonts on
 * NBAlert::setting(), builds the alert for that kind and begins it as a sheet on the window. Each
 * alert's return code comes back through report() into resultLabel, and controllerOverAlert also
 * puts a view controller's sheet over its alert.
 */
#include "tools/ui-gallery/GalleryAlertsController.h"

#include <string>

#include "installer/alertkit/NBAlert.h"
#include "installer/controls/BorderButton.h"
#include "installer/controls/ThemeButton.h"
#include "platform/text/NSFont.h"
#include "tools/ui-gallery/GallerySheetController.h"

OBJC_CLASS_IMPLEMENTATION(GalleryAlertsController);

namespace {

template <class Button>
Ref<NSButton> alertButton(const char* title) {
    // Title and font are set before initWithFrame, and every button gets the same 120 by 30 frame.
    auto button = make<Button>();
    button->setTitle(title);
    button->setFont(NSFont::fontWithNameOrSystem("Poppins-Medium", 12));
    button->initWithFrame(NSMakeRect(0, 0, 120, 30));
    return button;
}

// The shipped faces, so that the gallery looks the same on every machine.
void useShippedFaces(NBAlertSet* style) {
    style->setTitleFont(NSFont::fontWithNameOrSystem("Poppins-SemiBold", 14));
    style->setIntrolductionFont(NSFont::fontWithNameOrSystem("Poppins-Regular", 13));
}

}  // namespace

void GalleryAlertsController::showAlertImpl(NSObject* sender) {
    // Senders that are not views are ignored; a view's tag is cast straight to Kind, so tag 3
    // shows centredWithTitle.
    if (sender && sender->isKindOfClass(NSView::staticClass())) show(static_cast<Kind>(static_cast<NSView*>(sender)->tag()));
}

void GalleryAlertsController::report(NSModalResponse code) {
    // The label is held weakly; once it is gone, the code is dropped.
    if (Ref<NSTextField> label = resultLabel.lock()) label->setStringValue("Last alert returned " + std::to_string(code));
}

void GalleryAlertsController::show(Kind kind) {
    Ref<NSWindow> parent = window.lock();
    if (!parent) return;
    NBAlertSet* style = NBAlert::setting();
    // Both left kinds use alignment 0; every other kind uses 1.
    style->setAlignment(kind == leftWithTitle || kind == leftMessageOnly ? 0 : 1);
    style->setDisplayCloseButton(true);
    useShippedFaces(style);
    Weak<GalleryAlertsController> weakSelf(this);
    // The callback holds the controller weakly, so an open alert does not keep it alive, and a
    // code arriving after the controller is gone is dropped.
    auto reportTo = [weakSelf](NSModalResponse code) {
        if (Ref<GalleryAlertsController> self = weakSelf.lock()) self->report(code);
    };

    Ref<NBAlert> alert;
    switch (kind) {
        case leftWithTitle:
            alert = NBAlert::alertWithTitle("Replace Velmo Pixo?", "An older copy is installed; it is moved aside first.");
            alert->addCancelButton(alertButton<BorderButton>("Keep"));
            alert->addConfirmButton(alertButton<ThemeButton>("Replace"));
            break;
        case leftMessageOnly:
            alert = NBAlert::alertWithTitle("", "The download was interrupted.");
            alert->addConfirmButton(alertButton<ThemeButton>("OK"));
            break;
        // Falls through: controllerOverAlert first shows the same alert as centredWithTitle.
        case centredWithTitle:
        case controllerOverAlert:
            alert = NBAlert::alertWithTitle("Quit the installer?", "The download will stop and nothing is installed.");
            alert->addCancelButton(alertButton<BorderButton>("Continue"));
            alert->addConfirmButton(alertButton<ThemeButton>("Quit"));
            break;
        case centredOneButton:
            alert = NBAlert::alertWithTitle("Velmo Pixo is installed", "");
            alert->addCancelButton(alertButton<BorderButton>("Close"));
            break;
    }
    alert->beginSheetInWindow(parent, reportTo);
    if (kind != controllerOverAlert) return;

    // A controller's sheet over the alert: the storyboard-free "Done" sheet of the gallery.
    auto controller = make<GallerySheetController>();
    auto content = make<NSView>(NSMakeRect(0, 0, 300, 110));
    auto label = NSTextField::labelWithString("A view controller's sheet, over the alert.");
    label->setFont(NSFont::fontWithNameOrSystem("Poppins-Regular", 13));
    label->setFrameOrigin(NSMakePoint(20, 64));
    content->addSubview(label);
    auto done = alertButton<ThemeButton>("Done");
    done->setFrame(NSMakeRect(170, 16, 110, 30));
    // The controller receives done: from the Done button.
    done->setTarget(controller.get());
    done->setAction(sel_registerName("done:"));
    content->addSubview(done);
    controller->setView(content);
    // A fresh NBAlert presents the controller's sheet, and its code also goes to report().
    make<NBAlert>()->beginSheetViewController(controller, nullptr, reportTo);
}
