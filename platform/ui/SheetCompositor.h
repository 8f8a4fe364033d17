#pragma once

// Draws a window's sheets into the window's own frame, as they are shown: the window dimmed
// behind them, each sheet (its own sheets included) at its place, over a soft shadow cast by what
// the sheet draws, so that a borderless sheet with a clear background shows its own shape.
// Where the reported system is 10.16 or later, as there, each sheet sits on a panel of its own
// (a light grey with round corners that clip it) and the shadow is the panel's. Sheets have no
// host window: this is how they reach the screen.

#include "platform/graphics/CGContext.h"

class NSWindow;

class SheetCompositor {
public:
    // Draws the visible sheets of `window` into `bitmap`, the window's frame at `scale`; sets
    // `animating` when a sheet has a running layer animation.
    static void drawSheets(NSWindow* window, CGContext* bitmap, CGFloat scale, bool& animating);

    // How the window behind a sheet is dimmed, and the shadow a sheet casts (points).
    static constexpr double veilAlpha = 0.14;
    static constexpr double shadowAlpha = 0.35;
    static constexpr double shadowBlur = 12;
    static constexpr double shadowOffsetY = 4;
    // The panel under a sheet from 10.16 on: its corner radius (points) and grey level.
    static constexpr double panelRadius = 10;
    static constexpr double panelWhite = 0.96;
};
