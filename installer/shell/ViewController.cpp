/*
 * Implements the welcome screen. viewDidLoad styles the title, the introduction, the install
 * button and the agreement link, and ticks the agreement check. installEvent first requires the
 * check. It then looks for an installed product at productPath and asks whether to replace one.
 * goToProgress logs "start_download", makes the "loading" scene with the replace choice and puts
 * it into the window as its content.
 */
#include "installer/shell/ViewController.h"

#include "installer/controls/ThemeColors.h"
#include "installer/engine/GA.h"
#include "installer/engine/ProductConstants.h"
#include "installer/shell/Alert.h"
#include "installer/shell/LoadingViewController.h"
#include "installer/shell/MainStoryboard.h"
#include "installer/shell/ScreenResources.h"
#include "installer/shell/localized.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURL.h"
#include "platform/quartz/CALayer.h"
#include "platform/ui/NSView+Accessibility.h"
#include "platform/ui/NSWindow.h"

OBJC_CLASS_IMPLEMENTATION(ViewController);

void ViewController::viewDidLoadImpl() {
    NSViewController::viewDidLoadImpl();
    view()->setWantsLayer(true);
    view()->layer()->setBackgroundColor(NSColor::whiteColor()->CGColor());

    Ref<NSTextField> title = titleLabel();
    title->setFont(ScreenResources::font("Poppins-SemiBold", 28));
    title->setTextColor(ThemeColors::grey(0));
    title->setStringValue(localized("Application_Name"));

    Ref<NSTextField> introduction = introlductLabel();
    introduction->setFont(ScreenResources::font("Poppins-Medium", 14));
    introduction->setTextColor(ThemeColors::grey(0.4));
    introduction->setStringValue(localized("Application_Introlduction"));

    Ref<NSButton> install = installBtn();
    if (CALayer* layer = install->layer()) layer->setCornerRadius(10);
    install->setFont(ScreenResources::font("Poppins-SemiBold", 16));
    install->setTitle(localized("Button_Install"));

    Ref<ZRLinkLabel> agreement = protocolLabel();
    agreement->setStringValue(localized("Agree_item"));
    agreement->setFont(ScreenResources::font("Poppins-Regular", 14));
    // One link over the whole text, counted in the label's own units (UTF-16).
    const NSRange whole = NSMakeRange(0, agreement->stringValue().length());
    // If "Agree_URL" does not parse as a URL, the text keeps its colours and underlines but
    // carries no link.
    if (Ref<NSURL> terms = NSURL::URLWithString(localized("Agree_URL"))) agreement->addUrl(terms, whole);
    agreement->addNormalTextColor(ThemeColors::grey(136 / 255.0), whole);
    agreement->addNormalUnderLine(false, whole);
    agreement->addHoveredTextColor(ThemeColors::hoverGreen(), whole);
    agreement->addHoveredUnderLine(true, whole);
    agreement->addTouchedTextColor(ThemeColors::pressedGreen(), whole);
    agreement->addTouchedUnderLine(true, whole);

    Ref<ClickableImageView> check = agreementImageView();
    ViewAccessibility::setAccessibilityTitleUIElement(check, agreement);
    // The check starts ticked, so a user who leaves it alone can install straight away.
    check->on = true;
    check->setImage(check->onImage());
}

void ViewController::installEventImpl(NSObject*) {
    // An unticked check only shows the alert; both of its buttons leave the screen as it is.
    if (!agreementImageView()->on) {
        auto alert = make<Alert>();
        alert->setAlertTitle(localized("Agree_Alert_Title"));
        alert->setBorderBtnTitle(localized("Button_Cancel"));
        alert->setThemeBtnTitle(localized("Button_Ok"));
        alert->present();
        return;
    }
    // With no product at productPath there is no question, and the install starts with replace
    // false.
    if (!NSFileManager::defaultManager()->fileExistsAtPath(ProductConstants::productPath())) {
        goToProgress(false);
        return;
    }
    auto alert = make<Alert>();
    alert->setAlertTitle(NSString::stringWithFormat(localized("Alert_Existed_Should_Replace"), localized("Application_Name")));
    alert->setBorderBtnTitle(localized("Button_Cancel"));
    alert->setThemeBtnTitle(localized("Button_Replace"));
    // Only Replace has a callback, so Cancel leaves the screen as it is. The weak capture makes a
    // tap that arrives after the screen is gone do nothing.
    alert->setThemeCallback([screen = Weak<ViewController>(this)] {
        if (Ref<ViewController> self = screen.lock()) self->goToProgress(true);
    });
    alert->present();
}

void ViewController::goToProgress(bool replace) {
    // The event is logged before the scene is made, so it is sent even when the loading scene
    // cannot be made and the screen stays.
    GA::logEvent(GA::eventName, NSString("start_download"));
    Ref<LoadingViewController> progress = MainStoryboard::instantiate<LoadingViewController>("loading");
    if (!progress) return;
    // The choice is set before the content swap loads the loading view, whose viewDidLoad passes
    // it to the run.
    progress->setIsDeleteExistedApp(replace);
    if (Ref<NSWindow> window = view()->window()) window->setContentViewController(progress);
}
