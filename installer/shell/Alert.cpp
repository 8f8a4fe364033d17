/*
 * A two-button sheet whose texts are copied into its outlets when the view loads. Each of its
 * three actions (both clicks and Escape) goes through endThenRun, which ends the sheet before it
 * runs the chosen closure.
 */
#include "installer/shell/Alert.h"

#include "installer/alertkit/NBAlert.h"
#include "installer/alertkit/NSView+_NBCloseButton.h"
#include "installer/alertkit/NSViewController+NBAlert.h"
#include "installer/shell/ScreenResources.h"
#include "platform/graphics/NSColor.h"

OBJC_CLASS_IMPLEMENTATION(Alert);

// These titles stay in place unless a caller replaces them before the view loads.
Alert::Alert() {
    setBorderBtnTitle("Cancel");
    setThemeBtnTitle("Ok");
}

void Alert::viewDidLoadImpl() {
    NSViewController::viewDidLoadImpl();
    // The outlets are weak; a control that is not connected is skipped rather than styled.
    if (Ref<NSTextField> label = titleLabel()) {
        label->setFont(ScreenResources::font("Poppins-Medium", 12));
        label->setTextColor(NSColor::colorWithRed(0, 0, 0, 1));
        label->setStringValue(alertTitle());
    }
    if (Ref<NSButton> button = borderBtn()) {
        button->setFont(ScreenResources::font("Poppins-SemiBold", 12));
        button->setTitle(borderBtnTitle());
    }
    if (Ref<NSButton> button = themeBtn()) {
        button->setFont(ScreenResources::font("Poppins-SemiBold", 12));
        button->setTitle(themeBtnTitle());
    }
}

void Alert::viewDidAppearImpl() {
    NSViewController::viewDidAppearImpl();
    // Hidden once the view has appeared, so that only the two buttons can end the question.
    if (Ref<NBCloseButton> close = NBCloseButtonHost::closeButton(view())) close->setHidden(true);
}

void Alert::borderBtnClickImpl(NSObject*) { endThenRun(borderCallback_); }

void Alert::themeBtnClickImpl(NSObject*) { endThenRun(themeCallback_); }

// Escape picks whichever closure safeChoice_ names; by default that is the border button's.
void Alert::cancelOperationImpl(NSObject*) {
    endThenRun(safeChoice_ == AlertChoice::theme ? themeCallback_ : borderCallback_);
}

void Alert::endThenRun(const Callback& callback) {
    // The closure may present another alert or screen, so it runs on a copy, after the sheet is gone,
    // with the alert kept alive until it returns.
    Ref<Alert> keep(this);
    Callback run = callback;
    NBAlertPresenting::endSheet(this);
    if (run) run();
}

void Alert::present() {
    // The shared alert-kit setting is switched off before each sheet begins, so every alert shows
    // without the close button.
    NBAlert::setting()->setDisplayCloseButton(false);
    make<NBAlert>()->beginSheetViewController(this);
}
