#pragma once

// Reading images out of encoded bytes, in the native ImageIO form. The one format read is PNG,
// which is also what NSImage's TIFF representation holds.

#include <cstddef>

#include "platform/foundation/NSData.h"
#include "platform/graphics/CGImage.h"

class PLATFORM_API CGImageSource : public NSObject {
    OBJC_CLASS(CGImageSource, NSObject)
public:
    CGImageSource() = default;
    explicit CGImageSource(Ref<NSData> data) : data_(std::move(data)) {}

    const NSData* data() const { return data_; }

private:
    Ref<NSData> data_;
};

// A source over the bytes (kept, not copied); nil for nil or empty data and for bytes that are
// not PNG.
PLATFORM_API Ref<CGImageSource> CGImageSourceCreateWithData(NSData* data);
// The number of images in the source: 1 (a PNG holds one), 0 for nil or a source without data.
PLATFORM_API std::size_t CGImageSourceGetCount(const CGImageSource* source);
// The decoded image at index; nil for an index past the end and for bytes that do not decode.
PLATFORM_API Ref<CGImage> CGImageSourceCreateImageAtIndex(const CGImageSource* source, std::size_t index);
