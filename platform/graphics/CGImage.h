#pragma once

// A bitmap image: width × height pixels, rows top first, each pixel a 32-bit premultiplied
// ARGB value in native byte order (the layout cairo draws from, so drawing needs no copy).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/foundation/CGGeometry.h"
#include "platform/runtime/NSObject.h"

// One pixel as straight (not premultiplied) 8-bit red, green, blue and alpha, for reading
// images and bitmaps back.
struct PLATFORM_API CGPixelRGBA {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    friend bool operator==(const CGPixelRGBA&, const CGPixelRGBA&) = default;

    static CGPixelRGBA fromPremultipliedARGB(std::uint32_t argb);
};

class PLATFORM_API CGImage : public NSObject {
    OBJC_CLASS(CGImage, NSObject)
public:
    CGImage() = default;
    // Throws std::invalid_argument when the pixel count is not width × height.
    CGImage(std::size_t width, std::size_t height, std::vector<std::uint32_t> premultipliedARGB);

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // The pixel in column x of row `row` (row 0 at the top); throws std::out_of_range outside.
    CGPixelRGBA pixelAt(std::size_t x, std::size_t row) const;

private:
    std::size_t width_ = 0;
    std::size_t height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

PLATFORM_API std::size_t CGImageGetWidth(const CGImage* image);
PLATFORM_API std::size_t CGImageGetHeight(const CGImage* image);
// The part of the image inside rect (in pixels, origin at the top left, as natively), as a new
// image; nil when nothing of the image is inside. Fractional edges grow to whole pixels.
PLATFORM_API Ref<CGImage> CGImageCreateWithImageInRect(const CGImage* image, CGRect rect);
