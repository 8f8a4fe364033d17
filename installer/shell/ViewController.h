#pragma once

// The welcome screen: the product's name and introduction, the agreement line (a check mark and
// a link to the terms over the whole text) and the install button. Install checks the agreement,
// asks before replacing an installed copy, reports "start_download" and hands the window to a new
// progress screen.

#include "installer/controls/ClickableImageView.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"
#include "ZRKit/ZRLinkLabel.h"

class ViewController : public NSViewController {
    OBJC_CLASS(ViewController, NSViewController)
public:
    OBJC_PROPERTY(Weak<NSTextField>, titleLabel, setTitleLabel)
    OBJC_PROPERTY(Weak<NSTextField>, introlductLabel, setIntrolductLabel)
    OBJC_PROPERTY(Weak<NSButton>, installBtn, setInstallBtn)
    OBJC_PROPERTY(Weak<ClickableImageView>, agreementImageView, setAgreementImageView)
    OBJC_PROPERTY(Weak<ZRLinkLabel>, protocolLabel, setProtocolLabel)

    OBJC_OVERRIDE(void, viewDidLoad)
    OBJC_METHOD(void, installEvent, "installEvent:", NSObject*)
    // Reports "start_download" and makes a new progress screen, with the replace flag, the
    // window's content; stays when the scene cannot be had.
    void goToProgress(bool replace);
};
