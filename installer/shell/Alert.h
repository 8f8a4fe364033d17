#pragma once

// The installer's question: a one-line message and two buttons, shown as a sheet on the main
// window. The border button is the secondary choice, the theme button the primary one. A click
// ends the sheet first and then runs that button's closure, if any, once; the choice is told only
// by which closure runs. The texts are copied into the controls once, when the view loads (from
// Alert.interface); set them, and the closures, before presenting.
//
// Return presses the theme button. Escape answers with the safe choice, the button that changes
// nothing (the border button unless the caller names the theme button), so that a key pressed to
// get rid of a question never quits, removes or starts anything.

#include <functional>

#include "platform/ui/NSButton.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"

enum class AlertChoice { border, theme };

class Alert : public NSViewController {
    OBJC_CLASS(Alert, NSViewController)
public:
    using Callback = std::function<void()>;

    // An empty message, "Cancel" and "Ok", no closures.
    Alert();

    OBJC_PROPERTY(NSString, alertTitle, setAlertTitle)
    OBJC_PROPERTY(NSString, borderBtnTitle, setBorderBtnTitle)
    OBJC_PROPERTY(NSString, themeBtnTitle, setThemeBtnTitle)
    const Callback& borderCallback() const { return borderCallback_; }
    void setBorderCallback(Callback callback) { borderCallback_ = std::move(callback); }
    const Callback& themeCallback() const { return themeCallback_; }
    void setThemeCallback(Callback callback) { themeCallback_ = std::move(callback); }
    AlertChoice safeChoice() const { return safeChoice_; }
    void setSafeChoice(AlertChoice choice) { safeChoice_ = choice; }

    OBJC_PROPERTY(Weak<NSTextField>, titleLabel, setTitleLabel)
    OBJC_PROPERTY(Weak<NSButton>, borderBtn, setBorderBtn)
    OBJC_PROPERTY(Weak<NSButton>, themeBtn, setThemeBtn)

    OBJC_OVERRIDE(void, viewDidLoad)
    OBJC_OVERRIDE(void, viewDidAppear)
    OBJC_METHOD(void, borderBtnClick, "borderBtnClick:", NSObject*)
    OBJC_METHOD(void, themeBtnClick, "themeBtnClick:", NSObject*)
    // Escape: the safe choice's button closure, after the sheet has ended.
    OBJC_METHOD(void, cancelOperation, "cancelOperation:", NSObject*)

    // Shows the alert as every question of the installer is shown: without the alert kit's close
    // button, as a sheet of a new NBAlert on the main window (nothing new when an Alert is shown
    // there already).
    void present();

private:
    void endThenRun(const Callback& callback);

    Callback borderCallback_;
    Callback themeCallback_;
    AlertChoice safeChoice_ = AlertChoice::border;
};
