/*
 * Wraps PNG bytes in a source that reports one image and decodes it on each request; data without
 * the PNG signature gets no source.
 */
#include "platform/graphics/CGImageSource.h"

#include <algorithm>
#include <array>

#include "platform/graphics/detail/CairoImage.h"

OBJC_CLASS_IMPLEMENTATION(CGImageSource);

namespace {

constexpr std::array<std::uint8_t, 8> kPNGSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Data shorter than eight bytes, or whose first eight bytes differ from the signature, is not PNG.
bool isPNG(const NSData& data) {
    return data.length() >= kPNGSignature.size() &&
           std::equal(kPNGSignature.begin(), kPNGSignature.end(), data.bytes());
}

}  // namespace

Ref<CGImageSource> CGImageSourceCreateWithData(NSData* data) {
    if (!data || !isPNG(*data)) return nullptr;
    return make<CGImageSource>(data);
}

std::size_t CGImageSourceGetCount(const CGImageSource* source) { return source && source->data() ? 1 : 0; }

Ref<CGImage> CGImageSourceCreateImageAtIndex(const CGImageSource* source, std::size_t index) {
    if (!source || index >= CGImageSourceGetCount(source)) return nullptr;
    // Decodes afresh on every call; the source caches nothing.
    return graphics::decodePNG(source->data()->bytes(), source->data()->length());
}
