/*
 * Converts an NSImage into a Core Graphics image by encoding it as TIFF and decoding the first
 * frame through an image source; if no source can be made, the answer is nil.
 */
#include "ZRKit/NSImage+ZR_CGImageRef.h"

#include "platform/graphics/CGImageSource.h"

namespace ZR_CGImageRef {

Ref<::CGImage> CGImage(NSImage* self) {
    Ref<NSData> data = self->TIFFRepresentation();
    Ref<CGImageSource> source = CGImageSourceCreateWithData(data);
    if (!source) return nullptr;
    return CGImageSourceCreateImageAtIndex(source, 0);
}

OBJC_EXTENSION_METHOD(NSImage, "CGImage", CGImage);
OBJC_EXTENSION_PROPERTY(NSImage, "CGImage", "T^{CGImage=},R,N");

}  // namespace ZR_CGImageRef
