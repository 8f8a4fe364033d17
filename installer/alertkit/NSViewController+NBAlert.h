#pragma once

// NSViewController(NBAlert): a view controller shown as an alert sheet, and ending it itself.
// Also installed as the methods "endSheet" and "endSheetWithCode:" of NSViewController.

#include "installer/alertkit/NBAlert.h"

namespace NBAlertPresenting {

// A new NBAlert presents the controller as a sheet (beginSheetViewController).
void beginSheetWithCompletion(NSViewController* self, NBAlert::Completion completion);
void endSheet(NSViewController* self);
// The sheet parent of the window of the controller's view ends that window with the code.
void endSheetWithCode(NSViewController* self, NSModalResponse code);

}  // namespace NBAlertPresenting
