/*
 * A borderless window that can become key, whose three actions end its sheet through its sheet
 * parent with a fixed code.
 */
#include "installer/alertkit/NBKeyWindow.h"

OBJC_CLASS_IMPLEMENTATION(NBKeyWindow);

bool NBKeyWindow::canBecomeKeyWindowImpl() { return true; }

void NBKeyWindow::endOwnSheet(NSModalResponse code) {
    if (Ref<NSWindow> parent = sheetParent()) parent->endSheet(this, code);
}

void NBKeyWindow::_closeImpl(NSObject*) { endOwnSheet(NBAlertCodeClose); }
void NBKeyWindow::_cancelImpl(NSObject*) { endOwnSheet(NBAlertCodeCancel); }
void NBKeyWindow::_confirmImpl(NSObject*) { endOwnSheet(NBAlertCodeConfirm); }
