/*
 * Builds the failure screen when its view loads. The reason and step must be set before then,
 * since the description is chosen once from the reason and both actions name the step in their
 * event. Only the general message gets the clickable contact range, which routes to contactUs.
 * Retry swaps a new progress screen into the same window.
 */
#include "installer/shell/FailedViewController.h"

#include "installer/controls/ThemeColors.h"
#include "installer/engine/GA.h"
#include "installer/shell/MainStoryboard.h"
#include "installer/shell/ScreenResources.h"
#include "installer/shell/localized.h"
#include "platform/foundation/NSURL.h"
#include "platform/quartz/CALayer.h"
#include "platform/system/NSWorkspace.h"
#include "platform/ui/NSWindow.h"

OBJC_CLASS_IMPLEMENTATION(FailedViewController);

// The step used in the events when the presenter sets none.
FailedViewController::FailedViewController() { setStep(InstallStep::installFinished); }

void FailedViewController::viewDidLoadImpl() {
    NSViewController::viewDidLoadImpl();
    // These outlets are used without a null test, so the storyboard must connect all of them.
    Ref<NSTextField> title = titleLabel();
    title->setFont(ScreenResources::font("Poppins-SemiBold", 28));
    title->setTextColor(ThemeColors::grey(0));
    title->setStringValue(localized("Install_Failed_Name"));

    Ref<ZRLinkLabel> description = descriptionLabel();
    description->setFont(ScreenResources::font("Poppins-Regular", 14));
    description->setTextColor(ThemeColors::grey(0.4));
    // The reason is read only here; changing it after the view has loaded changes nothing on
    // screen.
    switch (reason_) {
        case FailedReason::withoutNetwork: description->setStringValue(localized("Install_Error_No_NetWork")); break;
        case FailedReason::write: description->setStringValue(localized("Install_Error_No_Enough_Space")); break;
        default:
            description->setStringValue(
                NSString::stringWithFormat(localized("Install_Error_Msg"), localized("Application_Name")));
            addContactLink(description);
            break;
    }

    Ref<NSView> bottom = bottomView();
    bottom->setWantsLayer(true);
    // The layer exists once wantsLayer is set; it gets a white background.
    if (CALayer* layer = bottom->layer()) layer->setBackgroundColor(NSColor::whiteColor()->CGColor());

    Ref<NSButton> retry = retryBtn();
    // If the button has no layer, it keeps square corners.
    if (CALayer* layer = retry->layer()) layer->setCornerRadius(10);
    retry->setFont(ScreenResources::font("Poppins-SemiBold", 16));
    retry->setTitle(localized("Button_Try_Again"));
}

void FailedViewController::addContactLink(ZRLinkLabel* label) {
    // Looks for the localized contact text inside the finished message. When the text is not
    // there, the message stays plain and has no link.
    const NSRange range = label->stringValue().rangeOfString(localized("Contact_US"));
    if (range.location == NSNotFound || range.length == 0) return;
    label->setTarget(this);
    // Clicks inside the range are sent to contactUs on this controller.
    label->addSelector(objcSel_contactUs(), range);
    label->addNormalTextColor(ThemeColors::themeGreen(), range);
    label->addHoveredTextColor(ThemeColors::hoverGreen(), range);
    label->addTouchedTextColor(ThemeColors::pressedGreen(), range);
    label->addNormalUnderLine(false, range);
    label->addHoveredUnderLine(true, range);
    label->addTouchedUnderLine(true, range);
}

void FailedViewController::retryEventImpl(NSObject*) {
    // For a step S, the event reads "S=failed#action=try_again". It is logged even if no progress
    // screen can be made.
    GA::logEvent(GA::eventName, step() + "=failed#action=try_again");
    Ref<NSViewController> progress = MainStoryboard::instantiate<NSViewController>("loading");
    if (!progress) return;
    // The new progress screen replaces this one as the window's content.
    if (Ref<NSWindow> window = view()->window()) window->setContentViewController(progress);
}

void FailedViewController::contactUsImpl(NSObject*) {
    GA::logEvent(GA::eventName, step() + "=failed#action=contact_us");
    Ref<NSURL> contact = NSURL::URLWithString(localized("Contact_US_URL"));
    // If the URL cannot be parsed, nothing opens, but the event has already been logged.
    if (!contact) return;
    NSWorkspace::sharedWorkspace()->openURL(contact);
}
