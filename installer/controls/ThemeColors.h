#pragma once

// The installer's colours: red, green and blue out of 255 (or a grey level), alpha 1.

#include "platform/graphics/NSColor.h"

namespace ThemeColors {

// 59, 186, 84: primary buttons, the progress fill, links.
Ref<NSColor> themeGreen();
// 28, 170, 56: a primary button under the pointer.
Ref<NSColor> hoverGreen();
// 0, 140, 28: a primary button while pressed.
Ref<NSColor> pressedGreen();
// 230, 230, 230: disabled fills and borders.
Ref<NSColor> lightGrey();
// 245, 245, 245: the progress track and lines.
Ref<NSColor> trackGrey();
// A grey of `level` on every component (0.2, 0.4 and 136/255 for texts; 0.8 for disabled titles).
Ref<NSColor> grey(CGFloat level);
// An RGB colour given out of 255.
Ref<NSColor> rgb255(int red, int green, int blue);

}  // namespace ThemeColors
