#pragma once

// NSButton(TitleColor): the title colour of any button. It has no storage of its own: the colour
// is the foreground colour of the button's attributed title (and, while the button is on, of its
// attributed alternate title), as they were when it was set. Also installed as the methods
// "titleColor" and "setTitleColor:" of NSButton.

#include "ZRKit/ZRKitExport.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSButton.h"

namespace TitleColor {

// Sets colour and the button's font over the whole attributed title; while the button is on, over
// the attributed alternate title too.
ZRKIT_API void setTitleColor(NSButton* self, NSColor* color);
// The foreground colour at the first character of the alternate title while the button is on,
// else of the title; nil for an empty title.
ZRKIT_API Ref<NSColor> titleColor(NSButton* self);

}  // namespace TitleColor
