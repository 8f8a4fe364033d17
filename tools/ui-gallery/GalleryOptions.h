#pragma once

// The gallery's command line.

#include <optional>
#include <string>

struct GalleryOptions {
    enum class Mode {
        window,             // open the window and run until it is closed or Ctrl+Q
        screenshot,         // render headless and write the frame as PNG
        windowScreenshot,   // open the real window, read its first frame back, write it as PNG
        firstFrame,         // open the real window and quit once its first frame is shown
    };
    Mode mode = Mode::window;
    std::string outputPath;
    // Which window: "gallery" (the storyboard's), "alerts" or "controls".
    std::string window = "gallery";
    bool help = false;

    // Nothing, with `error` saying why, for a command line it does not understand.
    static std::optional<GalleryOptions> parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};
