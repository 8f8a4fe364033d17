/*
 * Images are built from decoded PNG bitmaps, each paired with its pixels per point. The first
 * bitmap added sets the size in points unless a size is already set. imageNamed caches by name
 * under a mutex, while the file and data factories make a new object on each call. Drawing picks a
 * representation by the target CGContext's scale, crops in pixel space when asked, and flips the
 * transform for flipped contexts. lockFocus and unlockFocus must pair: lockFocus pushes the
 * current context and installs a bitmap at kFocusScale, and unlockFocus pops it and replaces all
 * representations with that bitmap.
 */
#include "platform/graphics/NSImage.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/foundation/NSBundle.h"
#include "platform/graphics/detail/CairoImage.h"

OBJC_CLASS_IMPLEMENTATION(NSImage);

namespace {

// Pixels per point of the bitmap that lockFocus draws into, so a 10.5 by 4 point image gets a 21
// by 8 pixel bitmap.
constexpr CGFloat kFocusScale = 2;

Ref<CGImage> imageAtPath(const NSString& path) {
    Ref<NSData> data = NSData::dataWithContentsOfFile(path);
    // Null when the file cannot be read or does not hold a PNG that cairo decodes.
    return data ? graphics::decodePNG(data->bytes(), data->length()) : nullptr;
}

// "name@2x.png" holds twice as many pixels per point.
CGFloat scaleForFileName(const NSString& path) {
    return path.lastPathComponent().stringByDeletingPathExtension().hasSuffix("@2x") ? 2 : 1;
}

}  // namespace

NSImage::NSImage(CGImage* image, NSSize size) : size_(size) {
    if (!image) return;
    if (size_ == NSSize{}) size_ = {static_cast<CGFloat>(image->width()), static_cast<CGFloat>(image->height())};
    // With a zero size the pixel dimensions become the size, which gives scale 1. Otherwise the
    // scale is pixels per point across the width, so 200 pixels over 100 points gives 2. A zero
    // width with a nonzero height falls back to 1.
    representations_.push_back({image, size_.width > 0 ? image->width() / size_.width : 1});
}

Ref<NSImage> NSImage::imageNamed(const NSString& name) {
    // Process-wide and never released, like the images in it: they may be drawn until exit.
    static std::mutex lock;
    static auto* cache = new std::map<NSString, Ref<NSImage>>();
    std::lock_guard guard(lock);
    // The lock is held while loading, so concurrent calls for one name load it once. A name that
    // failed to load is not cached and is tried again on the next call.
    if (auto found = cache->find(name); found != cache->end()) return found->second;

    // "icon.png" and "icon" find the same files but are cached under different keys, so they
    // answer different objects.
    NSString base = name.pathExtension() == NSString("png") ? name.stringByDeletingPathExtension() : name;
    Ref<NSBundle> bundle = NSBundle::mainBundle();
    auto image = make<NSImage>();
    // The 1x file comes first, so when present it sets the size in points. With only the 2x file,
    // the size is its pixel size halved.
    for (auto [suffix, scale] : {std::pair{"", 1.0}, std::pair{"@2x", 2.0}}) {
        std::optional<NSString> path = bundle->pathForResource(base.stringByAppendingString(suffix), "png");
        if (Ref<CGImage> bitmap = path ? imageAtPath(*path) : nullptr) image->addRepresentation(bitmap, scale);
    }
    // When neither file loaded, the answer is nil and nothing is cached.
    if (!image->isValid()) return nullptr;
    image->name_ = name;
    (*cache)[name] = image;
    return image;
}

Ref<NSImage> NSImage::imageWithContentsOfFile(const NSString& path) {
    Ref<CGImage> bitmap = imageAtPath(path);
    if (!bitmap) return nullptr;
    auto image = make<NSImage>();
    image->addRepresentation(bitmap, scaleForFileName(path));
    return image;
}

Ref<NSImage> NSImage::imageWithData(const NSData* data) {
    Ref<CGImage> bitmap = data ? graphics::decodePNG(data->bytes(), data->length()) : nullptr;
    return bitmap ? make<NSImage>(bitmap.get(), NSSize{}) : nullptr;
}

void NSImage::addRepresentation(CGImage* image, CGFloat scale) {
    // A null image, or a scale that is zero, negative or NaN, is dropped; written as !(scale > 0)
    // so that NaN fails too.
    if (!image || !(scale > 0)) return;
    // The first representation gives the image its size.
    if (representations_.empty() && size_ == NSSize{}) {
        size_ = {image->width() / scale, image->height() / scale};
    }
    representations_.push_back({image, scale});
}

const NSImage::Representation* NSImage::representationForScale(CGFloat scale) const {
    // The least detailed one that still has enough pixels, else the most detailed one.
    const Representation* enough = nullptr;
    const Representation* largest = nullptr;
    for (const Representation& r : representations_) {
        // With 1x and 2x representations, scale 1 picks 1x, scales 1.5 and 2 pick 2x, and scale 3
        // falls back to 2x. The result is null only when there are no representations.
        if (r.scale >= scale && (!enough || r.scale < enough->scale)) enough = &r;
        if (!largest || r.scale > largest->scale) largest = &r;
    }
    return enough ? enough : largest;
}

Ref<NSData> NSImage::TIFFRepresentation() const {
    if (representations_.empty()) return nullptr;
    // Encodes the first representation, which is not necessarily the most detailed one; in
    // imageNamed it is the 1x file when that file loaded.
    std::vector<std::uint8_t> png = graphics::encodePNG(*representations_.front().image);
    return png.empty() ? nullptr : make<NSData>(std::move(png));
}

Ref<CGImage> NSImage::CGImageForProposedRect(NSRect*, NSGraphicsContext* context) const {
    Ref<NSGraphicsContext> target = context ? Ref<NSGraphicsContext>(context) : NSGraphicsContext::currentContext();
    // With no context given and no current context, scale 1 picks the least detailed
    // representation at or above 1x.
    const Representation* r = representationForScale(target ? target->CGContext()->scale() : 1);
    return r ? r->image : nullptr;
}

void NSImage::drawInRect(NSRect rect, NSRect fromRect, NSCompositingOperation operation, CGFloat fraction) const {
    Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext();
    // A zero or negative size would divide by zero in the crop below, so such an image draws
    // nothing.
    if (!current || size_.width <= 0 || size_.height <= 0) return;
    ::CGContext* cg = current->CGContext();
    const Representation* r = representationForScale(cg->scale());
    if (!r) return;
    Ref<CGImage> bitmap = r->image;
    if (!CGRectIsEmpty(fromRect)) {
        // Points from the bottom left to pixels from the top left.
        CGFloat sx = bitmap->width() / size_.width, sy = bitmap->height() / size_.height;
        CGRect from = CGRectStandardize(fromRect);
        // For a 100 by 50 point image with a 200 by 100 pixel bitmap, sx and sy are both 2, so
        // fromRect {{10, 0}, {20, 10}} becomes pixels {{20, 80}, {40, 20}}, the bitmap's bottom
        // strip.
        bitmap = CGImageCreateWithImageInRect(bitmap, {{from.origin.x * sx, (size_.height - CGRectGetMaxY(from)) * sy},
                                                       {from.size.width * sx, from.size.height * sy}});
        // A crop that yields no image draws nothing.
        if (!bitmap) return;
    }
    CGContextSaveGState(cg);
    CGContextSetBlendMode(cg, CGBlendModeForCompositingOperation(operation));
    // fraction scales the opacity of everything drawn until the restore below.
    CGContextSetAlpha(cg, fraction);
    if (current->isFlipped()) {
        // Mirror rect onto itself, so that the image's top row lands on the visual top.
        CGContextTranslateCTM(cg, 0, 2 * rect.origin.y + rect.size.height);
        CGContextScaleCTM(cg, 1, -1);
    }
    CGContextDrawImage(cg, rect, bitmap);
    CGContextRestoreGState(cg);
}

// The zero rectangle selects the whole image, drawn at full opacity with source-over.
void NSImage::drawInRect(NSRect rect) const { drawInRect(rect, NSRect{}, NSCompositingOperationSourceOver, 1); }

void NSImage::drawAtPoint(NSPoint point, NSRect fromRect, NSCompositingOperation operation, CGFloat fraction) const {
    // With a crop, the drawn size is the crop's size, so that part is drawn unscaled at point.
    NSSize drawn = CGRectIsEmpty(fromRect) ? size_ : CGRectStandardize(fromRect).size;
    drawInRect({point, drawn}, fromRect, operation, fraction);
}

void NSImage::lockFocus() {
    // A second lockFocus before unlockFocus does nothing, so nested calls on one image are not
    // counted.
    if (focus_) return;
    int width = static_cast<int>(std::ceil(size_.width * kFocusScale));
    int height = static_cast<int>(std::ceil(size_.height * kFocusScale));
    // A zero-size image gets no bitmap and focus_ stays null, so the matching unlockFocus does
    // nothing and no save is left unpaired.
    if (width < 1 || height < 1) return;
    focus_ = ::CGContext::bitmapContext(width, height, kFocusScale);
    // Saving before the new context is set lets unlockFocus's restore bring back the context that
    // was current here.
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext(focus_, false));
    // Copies the existing picture into the bitmap so that new drawing adds to it; an image without
    // representations starts blank.
    drawInRect({{0, 0}, size_});
}

void NSImage::unlockFocus() {
    if (!focus_) return;
    NSGraphicsContext::restoreGraphicsState();
    // All earlier representations are dropped while the size stays, and the 2x bitmap covers that
    // size.
    representations_.clear();
    representations_.push_back({CGBitmapContextCreateImage(focus_), kFocusScale});
    focus_ = nullptr;
}
