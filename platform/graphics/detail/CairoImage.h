#pragma once

// Between images and cairo: surfaces over image pixels, images from surfaces, and PNG bytes.
// For code inside libplatform only (defined in CGImage.cpp); cairo stays out of the public
// headers.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/CGImage.h"

namespace graphics {

// An image surface that reads the image's pixels in place. The caller destroys it, before the
// image goes away.
cairo_surface_t* surfaceReadingImage(const CGImage& image);

// A new image with a copy of an image surface's pixels (any format, converted to premultiplied
// ARGB); nil when the surface is not an image surface or is in error.
Ref<CGImage> imageFromSurface(cairo_surface_t* surface);

// The image encoded in the PNG bytes; nil when they are not a PNG cairo can read.
Ref<CGImage> decodePNG(const std::uint8_t* bytes, std::size_t length);

// The image as PNG bytes; empty when encoding fails.
std::vector<std::uint8_t> encodePNG(const CGImage& image);

}  // namespace graphics
