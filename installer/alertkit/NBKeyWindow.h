#pragma once

// The borderless window of an alert sheet: it can become key (borderless windows cannot by
// default), and its three actions end the sheet it is with fixed return codes, so that buttons
// can use the window as their target.

#include "platform/ui/NSWindow.h"

// What a sheet ended by each action returns (the close code is the platform's stop response).
inline constexpr NSModalResponse NBAlertCodeClose = NSModalResponseStop;
inline constexpr NSModalResponse NBAlertCodeCancel = 0;
inline constexpr NSModalResponse NBAlertCodeConfirm = 1;

class NBKeyWindow : public NSWindow {
    OBJC_CLASS(NBKeyWindow, NSWindow)
public:
    using NSWindow::NSWindow;

    OBJC_OVERRIDE(bool, canBecomeKeyWindow)

    // The sheet parent ends this window's sheet with -1000, 0 or 1; a window that is not a sheet
    // ignores them. The sender is ignored.
    OBJC_METHOD(void, _close, "_close:", NSObject*)
    OBJC_METHOD(void, _cancel, "_cancel:", NSObject*)
    OBJC_METHOD(void, _confirm, "_confirm:", NSObject*)

private:
    void endOwnSheet(NSModalResponse code);
};
