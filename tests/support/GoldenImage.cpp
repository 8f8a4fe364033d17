/*
 * Captures rendered frames from the headless backend and compares them with reference PNGs or with
 * each other. snapshot draws a view's window if it needs it, takes the window's last presented
 * frame through presentedFrame and cuts the view's rectangle from it. matchesGolden either
 * rewrites the reference or loads it with readPNG and passes both images to imagesAgree.
 * imagesAgree counts the pixels whose largest channel difference exceeds the tolerance and, when
 * too large a share of them differ, builds a diff image. reportMismatch writes the actual and diff
 * images under the build directory and returns the lines that name them, which end the failure
 * message.
 */
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/foundation/NSData.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGImageSource.h"
#include "platform/ui/NSApplication.h"
#include "tests/support/HostWindows.h"
#include "tests/support/TestPaths.h"

namespace golden {
namespace {

std::string goldenPath(const std::string& name) {
    return zrtest::sourceDir() + "/tests/golden/" + name + ".png";
}

// Creates the folder and any missing parents on each call; a folder that already exists is left as
// it is.
std::string outputFolder() {
    const std::string folder = zrtest::buildDir() + "/golden-output";
    std::filesystem::create_directories(folder);
    return folder;
}

// The image is drawn into a fresh bitmap context of its own width and height, and that context
// writes the PNG; on failure its message is left in error and false is returned.
bool writePNG(const CGImage* image, const std::string& path, std::string& error) {
    Ref<CGContext> bitmap =
        CGContext::bitmapContext(static_cast<int>(image->width()), static_cast<int>(image->height()), 1);
    CGContextDrawImage(bitmap, CGRectMake(0, 0, image->width(), image->height()), image);
    return bitmap->writePNG(path, &error);
}

int largestChannelDifference(const CGPixelRGBA& a, const CGPixelRGBA& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue),
                     std::abs(a.alpha - b.alpha)});
}

// With channels of 0…255 the sum is at most 765, so grey runs from 192 (black) to 255 (white, 192
// + 765/12), keeping the diff's background light under the red marks of differing pixels.
std::uint32_t fadedGrey(const CGPixelRGBA& p) {
    const auto grey = static_cast<std::uint32_t>(192 + (p.red + p.green + p.blue) / 12);
    return 0xff000000u | grey << 16 | grey << 8 | grey;
}

// The failure message, after writing the actual image and the diff next to the build.
std::string reportMismatch(const CGImage* actual, const CGImage* diff, const std::string& name) {
    const std::string folder = outputFolder();
    std::string error;
    std::ostringstream message;
    // Null images are skipped, so a size mismatch or a missing golden writes only the actual
    // image; a failed write is reported in the message and does not stop the other write.
    for (const auto& [image, suffix] : {std::pair{actual, ".actual.png"}, std::pair{diff, ".diff.png"}}) {
        if (!image) continue;
        const std::string path = folder + "/" + name + suffix;
        if (writePNG(image, path, error)) message << "\n  written: " << path;
        else message << "\n  could not write " << path << ": " << error;
    }
    return message.str();
}

}  // namespace

Ref<CGImage> presentedFrame(const HeadlessWindow* shown) {
    // No host window, or one that has not presented a frame yet, gives nil.
    if (!shown || shown->presentCount == 0) return nullptr;
    return make<CGImage>(static_cast<std::size_t>(shown->pixelWidth), static_cast<std::size_t>(shown->pixelHeight),
                         shown->pixels);
}

Ref<CGImage> snapshot(NSView* view) {
    Ref<NSWindow> window = view ? view->window() : nullptr;
    // Only the headless backend keeps presented pixels; on any other backend the cast gives null,
    // and so does the snapshot.
    auto* backend = dynamic_cast<HeadlessBackend*>(&NSApp()->backend());
    if (!window || !backend) return nullptr;
    // Drawing first makes a pending change show in the frame that is cut below.
    window->displayIfNeeded();
    const HeadlessWindow* shown = hostWindow(*backend, window);
    Ref<CGImage> frame = presentedFrame(shown);
    if (!frame) return nullptr;
    // Base coordinates run up from the window's bottom edge; the frame's rows run down from its top.
    const NSRect inBase = view->convertRectToView(view->bounds(), nullptr);
    const CGFloat scale = shown->scale;
    // Example: in a window 300 points high at scale 2, a view whose base rectangle runs from y 200
    // to 250 starts at pixel row (300 − 250) × 2 = 100 and spans 100 rows.
    const CGRect pixels = CGRectMake(inBase.origin.x * scale, (shown->frame.size.height - CGRectGetMaxY(inBase)) * scale,
                                     inBase.size.width * scale, inBase.size.height * scale);
    return CGImageCreateWithImageInRect(frame, pixels);
}

Ref<CGImage> readPNG(const std::string& path) {
    Ref<NSData> bytes = NSData::dataWithContentsOfFile(NSString(path));
    if (!bytes) return nullptr;
    Ref<CGImageSource> source = CGImageSourceCreateWithData(bytes);
    return source && CGImageSourceGetCount(source) > 0 ? CGImageSourceCreateImageAtIndex(source, 0) : nullptr;
}

::testing::AssertionResult imagesAgree(const CGImage* expected, const CGImage* actual, const std::string& name,
                                       Tolerance tolerance) {
    if (!expected || !actual) return ::testing::AssertionFailure() << name << ": an image is missing";
    if (expected->width() != actual->width() || expected->height() != actual->height()) {
        return ::testing::AssertionFailure()
               << name << ": expected " << expected->width() << " × " << expected->height() << " pixels, got "
               << actual->width() << " × " << actual->height() << reportMismatch(actual, nullptr, name);
    }
    // One value per pixel in row-major order, indexed as row * width + x below, the same layout
    // the diff image is built from.
    std::vector<std::uint32_t> diff(actual->pixels().size());
    std::size_t differing = 0;
    int largest = 0;
    for (std::size_t row = 0; row < actual->height(); ++row) {
        for (std::size_t x = 0; x < actual->width(); ++x) {
            const CGPixelRGBA a = actual->pixelAt(x, row);
            const int difference = largestChannelDifference(expected->pixelAt(x, row), a);
            largest = std::max(largest, difference);
            const bool differs = difference > tolerance.channel;
            differing += differs ? 1 : 0;
            diff[row * actual->width() + x] = differs ? 0xffff0000u : fadedGrey(a);
        }
    }
    // Example: at 1000 × 500 pixels and the default share 0.002, up to 1,000 pixels may exceed the
    // channel tolerance and the images still agree; a difference exactly equal to the channel
    // tolerance does not count as differing.
    const double share = static_cast<double>(differing) / static_cast<double>(diff.size());
    if (share <= tolerance.differingShare) return ::testing::AssertionSuccess();
    auto diffImage = make<CGImage>(actual->width(), actual->height(), std::move(diff));
    return ::testing::AssertionFailure() << name << ": " << differing << " of " << actual->pixels().size()
                                         << " pixels (" << share * 100 << " %) differ by more than "
                                         << tolerance.channel << " in a channel (largest difference " << largest
                                         << "; at most " << tolerance.differingShare * 100 << " % may)"
                                         << reportMismatch(actual, diffImage, name);
}

::testing::AssertionResult matchesGolden(const CGImage* actual, const std::string& name, Tolerance tolerance) {
    if (!actual) return ::testing::AssertionFailure() << name << ": there is no image to compare";
    const std::string path = goldenPath(name);
    // Only the exact value "1" switches to updating; the actual image then replaces the reference
    // and the test passes without any comparison.
    if (const char* update = std::getenv("ZR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::string error;
        if (!writePNG(actual, path, error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    Ref<CGImage> expected = readPNG(path);
    // A missing or unreadable reference fails the test, but the actual image is still written out
    // so it can be inspected and adopted.
    if (!expected) {
        return ::testing::AssertionFailure() << "no golden image " << path
                                             << " (ZR_UPDATE_GOLDEN=1 writes it)" << reportMismatch(actual, nullptr, name);
    }
    return imagesAgree(expected, actual, name, tolerance);
}

}  // namespace golden
