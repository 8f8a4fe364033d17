/*
 * Builds the installer's colours from red, green and blue given out of 255, each divided by 255
 * (59 gives about 0.231), at full opacity; grey uses one level from 0 to 1.
 */
#include "installer/controls/ThemeColors.h"

namespace ThemeColors {

Ref<NSColor> rgb255(int red, int green, int blue) { return NSColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1); }

Ref<NSColor> themeGreen() { return rgb255(59, 186, 84); }
Ref<NSColor> hoverGreen() { return rgb255(28, 170, 56); }
Ref<NSColor> pressedGreen() { return rgb255(0, 140, 28); }
Ref<NSColor> lightGrey() { return rgb255(230, 230, 230); }
Ref<NSColor> trackGrey() { return rgb255(245, 245, 245); }
Ref<NSColor> grey(CGFloat level) { return NSColor::colorWithRed(level, level, level, 1); }

}  // namespace ThemeColors
