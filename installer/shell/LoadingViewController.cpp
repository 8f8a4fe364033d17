/*
 * Implements the progress screen as a presenter over the InstallRun it creates. The constructor
 * makes this screen the run's presenter. viewDidLoad styles the views, arms the slide timer,
 * observes the notifications and calls decideStart. Each notification reaction is forwarded to the
 * run, and the run calls back through the InstallPresenter methods to update the bar and texts,
 * show alerts, swap screens or quit. Slides advance through one cancellable work item that re-arms
 * itself after every change. The destructor stops observing, cancels that item and unlinks itself
 * from the run.
 */
#include "installer/shell/LoadingViewController.h"

#include "installer/controls/ThemeColors.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/shell/Alert.h"
#include "installer/shell/FailedViewController.h"
#include "installer/shell/MainStoryboard.h"
#include "installer/shell/ScreenResources.h"
#include "installer/shell/localized.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/quartz/CALayer.h"
#include "platform/quartz/CATransition.h"
#include "platform/ui/NSAccessibility.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSView+Accessibility.h"
#include "platform/ui/NSWindow.h"

OBJC_CLASS_IMPLEMENTATION(LoadingViewController);

namespace {

// Builds a resource key from a prefix and a slide number, for example
// numbered("install_advertise_", 3) gives "install_advertise_3".
NSString numbered(const char* prefix, NSInteger number) { return NSString(prefix) + NSString(std::to_string(number)); }

}  // namespace

LoadingViewController::LoadingViewController() : run_(make<InstallRun>()) {
    setIsDeleteExistedApp(false);
    // Slide 1's texts are set in viewDidLoad. The first scheduleNextSlide there moves the index to
    // 2 before the timer fires, so the first timed change shows slide 2.
    setAdvertiseIndex(1);
    run_->setPresenter(this);
}

LoadingViewController::~LoadingViewController() {
    if (observing_) InstallNotification::removeAll(this);
    if (delayWork) delayWork->cancel();
    delayWork = nullptr;
    // Clearing the presenter leaves the run no pointer to this destroyed screen.
    run_->setPresenter(nullptr);
}

void LoadingViewController::viewDidLoadImpl() {
    NSViewController::viewDidLoadImpl();
    // Layer-backing the picture's superview lets showSlide add the push transition to that layer.
    advertiseImageView()->superview()->setWantsLayer(true);
    functionLabel()->setWantsLayer(true);
    introlductionLabel()->setWantsLayer(true);

    Ref<NSTextField> title = titleLabel();
    title->setFont(ScreenResources::font("Poppins-SemiBold", 28));
    title->setTextColor(ThemeColors::grey(0));
    title->setStringValue(localized("Application_Name"));

    Ref<NSTextField> feature = functionLabel();
    feature->setFont(ScreenResources::font("Poppins-Medium", 14));
    feature->setTextColor(ThemeColors::grey(0.2));
    feature->setStringValue(localized("Application_Advertise_Name1"));
    ViewAccessibility::setAccessibilityTitleUIElement(advertiseImageView(), feature);
    // The bar is called what the status line says: downloading, then installing.
    ViewAccessibility::setAccessibilityTitleUIElement(progressView(), loadingLabel());

    Ref<NSTextField> description = introlductionLabel();
    description->setFont(ScreenResources::font("Poppins-Regular", 14));
    description->setTextColor(ThemeColors::grey(0.4));
    description->setStringValue(localized("Application_Advertise_Describe1"));

    Ref<NSView> bottom = bottomView();
    bottom->setWantsLayer(true);
    bottom->layer()->setBackgroundColor(NSColor::whiteColor()->CGColor());

    // Both status labels share one face and grey.
    for (const Ref<NSTextField>& label : {loadingLabel(), progressLabel()}) {
        label->setFont(ScreenResources::font("Poppins-Regular", 14));
        label->setTextColor(ThemeColors::grey(136 / 255.0));
    }

    scheduleNextSlide();

    InstallNotification::observeAll(this);
    observing_ = true;
    // The replace choice is read here rather than in the constructor, because
    // ViewController::goToProgress sets it after the scene is made and before the view loads.
    // Observation starts before decideStart, so a notification sent during the start already
    // reaches this screen.
    run_->setIsDeleteExistedApp(isDeleteExistedApp());
    run_->decideStart();
}

// Each reaction is handed to the run.
#define VELMO_FORWARD_REACTION_(name, suffix, reaction, selector) \
    void LoadingViewController::reaction##Impl(NSObject* sender) { run_->reaction(sender); }
// Expands to one Impl method per entry of VELMO_INSTALL_NOTIFICATIONS, using only each entry's
// reaction name and passing the sender on unchanged.
VELMO_INSTALL_NOTIFICATIONS(VELMO_FORWARD_REACTION_)
#undef VELMO_FORWARD_REACTION_

void LoadingViewController::showProgress(double fraction) {
    Ref<ProgressView> bar = progressView();
    bar->setProgress(fraction);
    // Posting the value change makes assistive technologies read the bar's new value.
    NSAccessibilityPostNotification(bar, NSAccessibilityValueChangedNotification);
    const NSRect bounds = bar->bounds();
    // The tint is drawn as a fraction of the bar's width from the left edge. For example, a
    // 400-point bar at 0.25 tints 100 points.
    bar->tintLayer()->setFrame(CGRectMake(0, 0, bounds.size.width * fraction, bounds.size.height));
}

void LoadingViewController::scheduleNextSlide() {
    // The index wraps after slideCount, so with 4 slides it runs 2, 3, 4, 1, 2 and so on.
    setAdvertiseIndex(advertiseIndex() + 1 > slideCount ? 1 : advertiseIndex() + 1);
    // Cancelling the earlier item keeps at most one slide change pending.
    if (delayWork) delayWork->cancel();
    // The block holds only a weak reference, so a pending change neither keeps the screen alive
    // nor runs after the screen is gone.
    delayWork = make<DispatchWorkItem>([screen = Weak<LoadingViewController>(this)] {
        if (Ref<LoadingViewController> self = screen.lock()) self->showSlide();
    });
    DispatchQueue::main()->asyncAfter(DispatchTime::now() + slideInterval, delayWork.get());
}

void LoadingViewController::showSlide() {
    const NSInteger index = advertiseIndex();
    Ref<NSImageView> picture = advertiseImageView();
    picture->setImage(ScreenResources::image(numbered("install_advertise_", index)));
    functionLabel()->setStringValue(localized(numbered("Application_Advertise_Name", index)));
    introlductionLabel()->setStringValue(localized(numbered("Application_Advertise_Describe", index)));

    Ref<CATransition> push = CATransition::animation();
    push->setType(kCATransitionPush);
    push->setSubtype(kCATransitionFromRight);
    push->setDuration(slideTransitionDuration);
    // The push is added with no key. Without a layer the slide still changes, only without
    // animation.
    if (CALayer* layer = picture->superview()->layer()) layer->addAnimation(push, {});

    // Re-arming after every change keeps the slides cycling until the item is cancelled.
    scheduleNextSlide();
}

void LoadingViewController::showPercentage(const NSString& text) { progressLabel()->setStringValue(text); }

void LoadingViewController::showDownloadingText() { loadingLabel()->setStringValue(localized("Progress_Downloading")); }

void LoadingViewController::showInstallingText() { loadingLabel()->setStringValue(localized("Progress_Installing")); }

void LoadingViewController::showFailure(const NSString& step, FailedReason reason) {
    Ref<FailedViewController> failed = MainStoryboard::instantiate<FailedViewController>("failed");
    // If the failure scene cannot be made, the progress screen stays in the window.
    if (!failed) return;
    failed->setStep(step);
    failed->setReason(reason);
    if (Ref<NSWindow> window = view()->window()) window->setContentViewController(failed);
}

void LoadingViewController::tellToRemoveManually(const NSString&) {
    const NSString name = localized("Application_Name");
    auto alert = make<Alert>();
    // The format receives the application name as both of its arguments.
    alert->setAlertTitle(NSString::stringWithFormat(localized("Alert_Existed_Delete_Manually"), name, name));
    alert->setBorderBtnTitle(localized("Button_Cancel"));
    alert->setThemeBtnTitle(localized("Button_Ok"));
    alert->present();
}

void LoadingViewController::askToQuit(std::function<void()> quit, std::function<void()> keepGoing) {
    auto alert = make<Alert>();
    alert->setAlertTitle(NSString::stringWithFormat(localized("Alert_Downloading_Forbid_Close"), localized("Application_Name")));
    alert->setBorderBtnTitle(localized("Button_Yes"));
    // Yes is the border button and runs `quit`; No is the theme button and runs `keepGoing`.
    alert->setBorderCallback(std::move(quit));
    alert->setThemeBtnTitle(localized("Button_No"));
    alert->setThemeCallback(std::move(keepGoing));
    // Keeping the download is the answer that changes nothing.
    alert->setSafeChoice(AlertChoice::theme);
    alert->present();
}

void LoadingViewController::closeAndTerminate() {
    // The local reference keeps this screen alive through window->close(), which can drop the
    // window's hold on it, so that terminate() can still set quitting_.
    Ref<LoadingViewController> keep(this);
    if (Ref<NSWindow> window = view()->window()) window->close();
    terminate();
}

void LoadingViewController::terminate() {
    // quitting_ is set before terminate is asked for, so isQuitting already answers true during
    // termination.
    quitting_ = true;
    NSApplication::sharedApplication()->terminate(nullptr);
}
