#pragma once

// What a window has shown, whichever backend shows it: the number of frames and the last one,
// and writing a frame as a PNG file.

#include <string>

#include "platform/graphics/CGImage.h"

class NSWindow;

class GalleryFrames {
public:
    static int framesShown(NSWindow* window);
    // The last frame (device pixels); nil before the first. On a real window the pixels are read
    // back from the window itself.
    static Ref<CGImage> lastFrame(NSWindow* window);
    // NO with `error` naming the file and the fault.
    static bool writePNG(const CGImage* image, const std::string& path, std::string& error);
};
