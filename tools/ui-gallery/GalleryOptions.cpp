/*
 * Turns the gallery's command line into a GalleryOptions and provides the matching help text.
 * `parse` reads the arguments left to right from argv[1]. On the first argument it cannot use, it
 * puts a message in `error` and returns nothing. Options that set the mode overwrite one another,
 * so the last of `--screenshot`, `--window-screenshot` and `--quit-after-first-frame` decides the
 * mode.
 */
#include "tools/ui-gallery/GalleryOptions.h"

std::optional<GalleryOptions> GalleryOptions::parse(int argc, const char* const* argv, std::string& error) {
    GalleryOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Help does not end the scan, so "-h --bogus" still fails on the unknown argument.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--screenshot" || argument == "--window-screenshot") {
            // With the flag as the last argument there is no path after it, and this check keeps
            // argv[++i] from reading past argc.
            if (i + 1 >= argc) {
                error = argument + " needs the path of the PNG file to write";
                return std::nullopt;
            }
            options.mode = argument == "--screenshot" ? Mode::screenshot : Mode::windowScreenshot;
            // The pre-increment consumes the path, so "--screenshot out.png --show alerts" moves i
            // from 1 to 2 and the loop next reads "--show" at 3.
            options.outputPath = argv[++i];
        } else if (argument == "--show") {
            if (i + 1 >= argc) {
                error = "--show needs the name of a window: gallery, alerts or controls";
                return std::nullopt;
            }
            options.window = argv[++i];
            // The name is stored before it is checked, but on failure the whole options value is
            // dropped.
            if (options.window != "gallery" && options.window != "alerts" && options.window != "controls") {
                error = "there is no window \"" + options.window + "\": gallery, alerts or controls";
                return std::nullopt;
            }
        } else if (argument == "--quit-after-first-frame") {
            // An outputPath set by an earlier screenshot option stays in place but goes unused in
            // this mode.
            options.mode = Mode::firstFrame;
        } else {
            error = "unknown argument \"" + argument + "\"";
            return std::nullopt;
        }
    }
    return options;
}

const char* GalleryOptions::usage() {
    return "usage: ui-gallery [--show WINDOW] [--screenshot FILE | --window-screenshot FILE | --quit-after-first-frame]\n"
           "  (no option)               open the gallery in a window (ZR_BACKEND chooses the backend, sdl by default)\n"
           "  --screenshot FILE         render the gallery without a display and write it to FILE as PNG\n"
           "  --window-screenshot FILE  open the window, read its first frame back from it and write FILE\n"
           "  --quit-after-first-frame  open the window and quit once its first frame is on it\n"
           "  --show WINDOW             gallery (the default), alerts or controls: the installer's alert sheets and controls\n"
           "ZR_SCALE (for example 2) sets the device pixels per point.\n";
}
