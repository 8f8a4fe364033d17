#pragma once

// The failure screen: a heading, a description picked by the failure's cause (no network, not
// enough space, or the general message with a link to the contact page), and the retry button,
// which brings back a progress screen that resumes at the failed step. Both actions report their
// event, named after the failed step, before they act.

#include "installer/engine/FailedReason.h"
#include "installer/engine/InstallStep.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"
#include "ZRKit/ZRLinkLabel.h"

class FailedViewController : public NSViewController {
    OBJC_CLASS(FailedViewController, NSViewController)
public:
    FailedViewController();

    OBJC_PROPERTY(Weak<NSTextField>, titleLabel, setTitleLabel)
    OBJC_PROPERTY(Weak<ZRLinkLabel>, descriptionLabel, setDescriptionLabel)
    OBJC_PROPERTY(Weak<NSButton>, retryBtn, setRetryBtn)
    OBJC_PROPERTY(Weak<NSView>, bottomView, setBottomView)
    // Set by the presenter before the view loads.
    FailedReason reason() const { return reason_; }
    void setReason(FailedReason reason) { reason_ = reason; }
    OBJC_PROPERTY(NSString, step, setStep)

    OBJC_OVERRIDE(void, viewDidLoad)
    OBJC_METHOD(void, retryEvent, "retryEvent:", NSObject*)
    OBJC_METHOD(void, contactUs, "contactUsWithSender:", NSObject*)

private:
    void addContactLink(ZRLinkLabel* label);

    FailedReason reason_ = FailedReason::unknow;
};
