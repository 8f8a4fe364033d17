#pragma once

// Comparing rendered frames with reference PNGs (golden images) and with each other, tolerantly:
// glyph edges may come out a little differently on another machine's font rasteriser, so two
// images agree when each channel of a pixel is within a tolerance, or when only a small share of
// the pixels is not. On a mismatch the actual image and a diff (differing pixels red over a faded
// copy) are written to golden-output/ in the build tree and the failure names them.
//
// With ZR_UPDATE_GOLDEN=1 in the environment a golden comparison writes the actual image as the
// new reference instead (and passes); review the PNGs before committing them.

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/CGImage.h"
#include "platform/ui/NSView.h"

namespace golden {

struct Tolerance {
    // Every drawing compared with a golden image uses the shipped font faces, so what may differ is
    // the anti-aliasing of edges: a little on each channel, on a few pixels.
    int channel = 24;               // largest difference of one channel, 0…255, that still agrees
    double differingShare = 0.002;  // share of pixels that may differ by more (the gallery: about 1,100)
};

// The last frame the headless host window showed; nil when it never showed one.
Ref<CGImage> presentedFrame(const HeadlessWindow* shown);

// The view as its window shows it on the headless backend: the window is drawn if it needs it,
// then the view's rectangle is cut from the presented frame (device pixels). Nil when the view is
// in no window on the screen or the application's backend is not headless.
Ref<CGImage> snapshot(NSView* view);

// The PNG file at `path` as an image; nil when it cannot be read.
Ref<CGImage> readPNG(const std::string& path);

// `actual` against tests/golden/<name>.png.
::testing::AssertionResult matchesGolden(const CGImage* actual, const std::string& name, Tolerance tolerance = {});

// Two renderings of the same thing; `name` names the files written on a mismatch.
::testing::AssertionResult imagesAgree(const CGImage* expected, const CGImage* actual, const std::string& name,
                                       Tolerance tolerance = {});

}  // namespace golden
