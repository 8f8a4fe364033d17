#pragma once

// An image of a size in points, kept as one or more bitmap representations of different
// scales ("name.png" at 1 pixel per point, "name@2x.png" at 2); drawing picks the one that
// suits the scale of the context drawn into.

#include <vector>

#include "platform/foundation/NSData.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/NSGraphicsContext.h"

class PLATFORM_API NSImage : public NSObject {
    OBJC_CLASS(NSImage, NSObject)
public:
    NSImage() = default;
    // initWithSize: an image without representations yet, to draw into with lockFocus.
    explicit NSImage(NSSize size) : size_(size) {}
    // initWithCGImage:size: one representation; a zero size takes the image's size in pixels.
    NSImage(CGImage* image, NSSize size);

    // The PNG resource `name` (with or without ".png") of the main bundle, with "name@2x.png"
    // as its 2x representation when present; either file alone is enough. The same name answers
    // the same object every time; nil when neither file exists or decodes.
    static Ref<NSImage> imageNamed(const NSString& name);
    // initWithContentsOfFile: and initWithData:, as factories, because they answer nil when the
    // file or bytes hold no PNG image. A file named "…@2x.png" is taken at 2 pixels per point.
    static Ref<NSImage> imageWithContentsOfFile(const NSString& path);
    static Ref<NSImage> imageWithData(const NSData* data);

    // The name imageNamed loaded it by; empty otherwise.
    const NSString& name() const { return name_; }
    NSSize size() const { return size_; }
    void setSize(NSSize size) { size_ = size; }
    bool isValid() const { return !representations_.empty(); }
    void addRepresentation(CGImage* image, CGFloat scale);

    // The image's portable encoded form: the bytes of its first representation as PNG (not
    // TIFF; CGImageSource reads them back). Nil for an image without representations.
    Ref<NSData> TIFFRepresentation() const;
    // The representation that suits drawing into `context` (the current context when nil, 1x
    // without one) into proposedDestRect (unused: all representations cover the whole image).
    Ref<CGImage> CGImageForProposedRect(NSRect* proposedDestRect, NSGraphicsContext* context) const;

    // Draws the part fromRect (in points from the image's bottom left; the zero rectangle for
    // all of it) scaled into rect of the current context, with the operation and the opacity
    // fraction. The image comes out upright in flipped contexts too. Nothing without a current
    // context or without representations.
    void drawInRect(NSRect rect, NSRect fromRect, NSCompositingOperation operation, CGFloat fraction) const;
    void drawInRect(NSRect rect) const;
    void drawAtPoint(NSPoint point, NSRect fromRect, NSCompositingOperation operation, CGFloat fraction) const;

    // Drawing into the image: lockFocus makes a bitmap of the image's size (at 2 pixels per point,
    // so it stays sharp on HiDPI screens; holding what the image showed) the current context;
    // unlockFocus makes that bitmap the image's only representation and restores the previous
    // current context.
    void lockFocus();
    void unlockFocus();

private:
    struct Representation {
        Ref<CGImage> image;
        CGFloat scale;
    };
    const Representation* representationForScale(CGFloat scale) const;

    NSSize size_;
    NSString name_;
    std::vector<Representation> representations_;
    Ref<::CGContext> focus_;
};
