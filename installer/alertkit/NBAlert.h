#pragma once

// An alert put up as a sheet on the application's main window (or on the deepest sheet already
// shown there), reporting how it was dismissed: 1 confirm, 0 cancel, -1000 closed.
//
// Two uses:
// - a ready-made alert: alertWithTitle(title, info) lays out the icon and labels from the shared
//   style (setting()); the caller makes its buttons and hands them to addCancelButton and/or
//   addConfirmButton, then begins the sheet;
// - a sheet for any view controller: beginSheetViewController(vc) makes vc's view the sheet's
//   content (the controller can end the sheet itself, NSViewController+NBAlert).
//
// The sheet window is an NBKeyWindow whose actions _confirm:, _cancel: and _close: end the sheet;
// on systems before 10.16 its content view is an NBConerView with rounded corners, from 10.16 on
// the standard one, with a close button when the style asks for it. Completions always run
// later, on the main queue. Operations on a missing window do nothing.

#include <functional>

#include "installer/alertkit/NBAlertSet.h"
#include "installer/alertkit/NBKeyWindow.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"

class NBAlert : public NSObject {
    OBJC_CLASS(NBAlert, NSObject)
public:
    // Receives the return code: 1, 0 or -1000.
    using Completion = std::function<void(NSModalResponse)>;

    // A borderless, opaque NBKeyWindow with a shadow and a clear background; before 10.16 its
    // content view is an NBConerView of radius 10.
    NBAlert();

    // The shared style, made once (thread-safe) with preset 1.
    static NBAlertSet* setting();
    // A new alert with icon, title and message laid out: the title label only when both texts are
    // non-empty; the message shows info, or the title when info is empty.
    static Ref<NBAlert> alertWithTitle(const NSString& title, const NSString& info);

    // The application's main window: the last window of the window list that is main (the
    // application's main window when none says so), or the modal window when there is one.
    static Ref<NSWindow> mainWindow();
    // The deepest sheet attached through mainWindow's chain of sheets, or mainWindow itself.
    static Ref<NSWindow> existedWindow();
    static void endAttachedAlert();
    // Ends the sheet attached to mainWindow with the code.
    static void endAttachedAlertWithCode(NSModalResponse code);
    // Ends the first sheet of mainWindow's chain whose title is `title` (non-empty), with -1000.
    static void endAlertByWindowTitle(const NSString& title);

    OBJC_IVAR(Ref<NBKeyWindow>, _window)
    OBJC_METHOD(NSWindow*, window, "window")
    OBJC_PROPERTY_ATTRIBUTES(window, "T@\"NSWindow\",R,&,N,V_window")
    OBJC_IVAR(Weak<NSButton>, _confirmButton)
    OBJC_METHOD(Ref<NSButton>, confirmButton, "confirmButton")
    OBJC_PROPERTY_ATTRIBUTES(confirmButton, "T@\"NSButton\",R,W,N,V_confirmButton")
    OBJC_IVAR(Weak<NSButton>, _cancelButton)
    OBJC_METHOD(Ref<NSButton>, cancelButton, "cancelButton")
    OBJC_PROPERTY_ATTRIBUTES(cancelButton, "T@\"NSButton\",R,W,N,V_cancelButton")
    OBJC_PROPERTY(Weak<NSTextField>, titleLabel, setTitleLabel)
    OBJC_PROPERTY(Weak<NSTextField>, introlLabel, setIntrolLabel)

    // Sizes the button (at least buttonWidth wide, buttonHeight high) and places it: into the
    // content view (preset 0) or into the buttons' shared container (preset 1). The confirm button
    // always sends _confirm: to the window; the cancel button keeps a working target and action of
    // its own, else sends _cancel: to the window.
    OBJC_METHOD(void, addConfirmButton, "addConfirmButton:", NSButton*)
    OBJC_METHOD(void, addCancelButton, "addCancelButton:", NSButton*)

    void beginSheet() { beginSheetWithCompletion(nullptr); }
    void beginSheetWithCompletion(Completion completion) { beginSheetInWindow(nullptr, std::move(completion)); }
    // Adds the close button (10.16 on, when the style asks), lays out the buttons and shows the
    // window as a critical sheet on `parent`, or on existedWindow when nil.
    void beginSheetInWindow(NSWindow* parent, Completion completion);
    // Runs confirm for 1 and cancel for 0; nothing for a close.
    void beginSheetWithCancel(std::function<void()> cancel, std::function<void()> confirm);

    void beginSheetViewController(NSViewController* controller) { beginSheetViewController(controller, nullptr); }
    void beginSheetViewController(NSViewController* controller, Completion handler) {
        beginSheetViewController(controller, nullptr, std::move(handler));
    }
    // Unless a sheet of `window` (mainWindow when nil) already shows a controller of exactly the
    // controller's class, the controller's view becomes the content and the sheet begins as
    // beginSheetInWindow(window, handler) does.
    void beginSheetViewController(NSViewController* controller, NSWindow* window, Completion handler);

    void endSheet() { endSheetWithCode(NBAlertCodeClose); }
    // The sheet parent of the window ends it with the code.
    OBJC_METHOD(void, endSheetWithCode, "endSheetWithCode:", NSModalResponse)

private:
    // The constraints of the buttons, at sheet begin.
    OBJC_METHOD(void, _alignDefaultAlert, "_alignDefaultAlert")
    NSView* content() const;
    // The view the buttons share in preset 1, made by the first button added.
    Ref<NSView> buttonContainer(NSView* firstButton);
    void sizeButton(NSButton* button);
};
