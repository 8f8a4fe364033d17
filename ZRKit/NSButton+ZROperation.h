#pragma once

// NSButton(ZROperation): per-state operations on buttons. Buttons track their own press and fire
// their own action; hover and press looks follow the enabled flag. Also installed as the methods
// of NSButton named in the comments, which win over the view versions for buttons.

#include "ZRKit/NSControl+ZROperation.h"
#include "platform/graphics/NSImage.h"
#include "platform/ui/NSButton.h"

namespace ZROperation {

// "__subClassMethods:": setEnabled: -> zr_setEnabled: on cls.
ZRKIT_API void __subClassMethods(NSButton* self, Class cls);
// "zr_mouseEntered:" / "zr_mouseExited:": the hover change, only while enabled; a disabled button
// ignores the event.
ZRKIT_API void zr_mouseEntered(NSButton* self, NSEvent* event);
ZRKIT_API void zr_mouseExited(NSButton* self, NSEvent* event);
// "zr_mouseDown:": with a pressed operation on an enabled button, the pressed look during the
// button's own press tracking and updateState after it; otherwise only the tracking.
ZRKIT_API void zr_mouseDown(NSButton* self, NSEvent* event);
// "zr_mouseUp:": the previous mouseUp: only; a button fires its own action.
ZRKIT_API void zr_mouseUp(NSButton* self, NSEvent* event);

// Value setters, added to what the state already does.
// "setImage:forState:": pressed: the alternate image, highlighted by contents; others: the image.
ZRKIT_API void setImage(NSButton* self, NSImage* image, NSInteger state);
// "setTitle:forState:"
ZRKIT_API void setTitle(NSButton* self, const NSString& title, NSInteger state);
// "setTitleColor:forState:": NSButton(TitleColor)'s setTitleColor:.
ZRKIT_API void setTitleColor(NSButton* self, NSColor* color, NSInteger state);

}  // namespace ZROperation
