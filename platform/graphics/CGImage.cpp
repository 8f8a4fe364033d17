/*
 * Holds images as premultiplied ARGB words and converts between them, straight RGBA pixels, cairo
 * image surfaces and PNG bytes. Cropping copies the rows of a rectangle into a new image. PNG goes
 * through cairo's stream functions. Decoding feeds cairo from a byte cursor and hands the
 * resulting surface to imageFromSurface, which repaints it as ARGB32 and copies the rows out.
 * Encoding wraps the image's own pixels in a surface and appends cairo's output chunks to a byte
 * vector.
 */
#include "platform/graphics/CGImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/graphics/detail/CairoImage.h"

OBJC_CLASS_IMPLEMENTATION(CGImage);

// Undoes premultiplication per channel, rounding to nearest by adding alpha/2: a stored 128 with
// alpha 128 gives (128·255 + 64) / 128 = 255. Alpha 0 returns all channels 0, which also keeps the
// division away from zero.
CGPixelRGBA CGPixelRGBA::fromPremultipliedARGB(std::uint32_t argb) {
    auto alpha = static_cast<std::uint8_t>(argb >> 24);
    if (alpha == 0) return {};
    auto straight = [alpha](std::uint32_t premultiplied) {
        return static_cast<std::uint8_t>(((premultiplied & 0xff) * 255 + alpha / 2) / alpha);
    };
    return {straight(argb >> 16), straight(argb >> 8), straight(argb), alpha};
}

CGImage::CGImage(std::size_t width, std::size_t height, std::vector<std::uint32_t> premultipliedARGB)
    : width_(width), height_(height), pixels_(std::move(premultipliedARGB)) {
    // The vector is row-major with no padding, so its size must equal width × height exactly.
    if (pixels_.size() != width * height) {
        throw std::invalid_argument("CGImage: " + std::to_string(pixels_.size()) + " pixels given for " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
}

CGPixelRGBA CGImage::pixelAt(std::size_t x, std::size_t row) const {
    if (x >= width_ || row >= height_) {
        throw std::out_of_range("CGImage::pixelAt(" + std::to_string(x) + ", " + std::to_string(row) + ") outside " +
                                std::to_string(width_) + " x " + std::to_string(height_));
    }
    // Row-major: row r starts r × width pixels into the vector.
    return CGPixelRGBA::fromPremultipliedARGB(pixels_[row * width_ + x]);
}

// A nil image has size 0, in both directions.
std::size_t CGImageGetWidth(const CGImage* image) { return image ? image->width() : 0; }

std::size_t CGImageGetHeight(const CGImage* image) { return image ? image->height() : 0; }

Ref<CGImage> CGImageCreateWithImageInRect(const CGImage* image, CGRect rect) {
    if (!image) return nullptr;
    CGRect r = CGRectStandardize(rect);
    // Cuts each edge into 0…limit before the cast, so edges left of or above the image become 0
    // and edges past it stop at the image's size.
    auto clampTo = [](CGFloat v, std::size_t limit) {
        return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<CGFloat>(limit)));
    };
    // Min edges round down and max edges round up, so partly covered pixels are kept: rect (1.5,
    // 0.2, 2, 3) gives columns 1…3 and rows 0…3, a 3 × 4 image.
    std::size_t x0 = clampTo(std::floor(CGRectGetMinX(r)), image->width());
    std::size_t x1 = clampTo(std::ceil(CGRectGetMaxX(r)), image->width());
    std::size_t y0 = clampTo(std::floor(CGRectGetMinY(r)), image->height());
    std::size_t y1 = clampTo(std::ceil(CGRectGetMaxY(r)), image->height());
    // A rect wholly outside the image, or one with no width or height after rounding, leaves an
    // empty span and yields nil.
    if (x1 <= x0 || y1 <= y0) return nullptr;
    std::vector<std::uint32_t> pixels;
    pixels.reserve((x1 - x0) * (y1 - y0));
    // Each row contributes one contiguous run of x1 − x0 pixels.
    for (std::size_t row = y0; row < y1; ++row) {
        auto first = image->pixels().begin() + static_cast<std::ptrdiff_t>(row * image->width() + x0);
        pixels.insert(pixels.end(), first, first + static_cast<std::ptrdiff_t>(x1 - x0));
    }
    return make<CGImage>(x1 - x0, y1 - y0, std::move(pixels));
}

namespace graphics {

namespace {

// Position of cairo's PNG reader within a caller's byte buffer; offset only grows and never passes
// length.
struct ReadCursor {
    const std::uint8_t* bytes;
    std::size_t length;
    std::size_t offset = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    // Serves a chunk only if all the requested bytes remain; a short buffer makes cairo's read
    // fail rather than get partial data.
    if (cursor->length - cursor->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cursor->bytes + cursor->offset, length);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Appends each chunk cairo writes to the byte vector passed as closure.
cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The surface borrows the image's pixels without copying, so the image must outlive it; the caller
// destroys the surface.
cairo_surface_t* surfaceReadingImage(const CGImage& image) {
    // cairo only reads from a surface used as a source, so handing it the const pixels is safe.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data()));
    auto width = static_cast<int>(image.width()), height = static_cast<int>(image.height());
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height,
                                               cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width));
}

// Leaves the passed surface to its caller; nil for nil, for a surface in an error state, or for
// one that is not an image surface.
Ref<CGImage> imageFromSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return nullptr;
    }
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // Painting onto a fresh ARGB32 surface converts every other format (opaque RGB, alpha only).
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Flushes so cairo's drawing is finished in memory before the data is read.
    cairo_surface_flush(argb);

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    // Rows in cairo's data lie stride bytes apart, so each row is copied separately into the
    // packed vector.
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * width,
                    data + static_cast<std::ptrdiff_t>(row) * stride, static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_destroy(argb);
    return make<CGImage>(width, height, std::move(pixels));
}

Ref<CGImage> decodePNG(const std::uint8_t* bytes, std::size_t length) {
    if (!bytes || length == 0) return nullptr;
    ReadCursor cursor{bytes, length};
    // On bytes that do not decode, cairo yields a surface in an error state; imageFromSurface
    // turns that into nil, and the surface is destroyed in both cases.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&readChunk, &cursor);
    Ref<CGImage> image = imageFromSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

std::vector<std::uint8_t> encodePNG(const CGImage& image) {
    std::vector<std::uint8_t> bytes;
    // An image with no pixels encodes as no bytes.
    if (image.width() == 0 || image.height() == 0) return bytes;
    cairo_surface_t* surface = surfaceReadingImage(image);
    // A failed write discards any chunks already appended, so callers get empty bytes both for no
    // pixels and for failure.
    if (cairo_surface_write_to_png_stream(surface, &writeChunk, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace graphics
