/*
 * NSFont pairs a face from the shared FontLibrary with a point size. The factories look a face up
 * by PostScript name or take the system face, using the default size for a size of 0 or less, and
 * each metric is the face's per-em value scaled by the size.
 */
#include "platform/text/NSFont.h"

#include <cstdio>
#include <functional>

#include "platform/text/detail/FontLibrary.h"

OBJC_CLASS_IMPLEMENTATION(NSFont);

namespace {

// Any size of 0 or less, NaN too, falls back: sizeOr(0, 12) is 12.
CGFloat sizeOr(CGFloat size, CGFloat fallback) { return size > 0 ? size : fallback; }

}  // namespace

NSFont::NSFont(std::shared_ptr<const text::FontFace> face, CGFloat size) : face_(std::move(face)), size_(size) {}

Ref<NSFont> NSFont::fontWithName(const NSString& name, CGFloat size) {
    auto face = text::FontLibrary::shared().faceNamed(name.UTF8String());
    if (!face) return nullptr;
    return make<NSFont>(std::move(face), sizeOr(size, defaultFontSize));
}

Ref<NSFont> NSFont::fontWithNameOrSystem(const NSString& name, CGFloat size) {
    Ref<NSFont> font = fontWithName(name, size);
    // The fallback keeps fontWithName's size rule, so a size of 0 gives a 12-point system font,
    // not systemFontOfSize's 13.
    return font ? font : systemFontOfSize(sizeOr(size, defaultFontSize));
}

Ref<NSFont> NSFont::systemFontOfSize(CGFloat size) {
    return make<NSFont>(text::FontLibrary::shared().systemFace(false), sizeOr(size, systemFontSize));
}

Ref<NSFont> NSFont::boldSystemFontOfSize(CGFloat size) {
    return make<NSFont>(text::FontLibrary::shared().systemFace(true), sizeOr(size, systemFontSize));
}

Ref<NSFont> NSFont::labelFontOfSize(CGFloat size) { return systemFontOfSize(size); }

NSString NSFont::fontName() const { return NSString(face_->postScriptName); }

NSString NSFont::familyName() const { return NSString(face_->familyName); }

// Per-em times points: a per-em ascender of 0.9 at 14 points gives 12.6.
CGFloat NSFont::ascender() const { return face_->metrics.ascender * size_; }

CGFloat NSFont::descender() const { return face_->metrics.descender * size_; }

CGFloat NSFont::leading() const { return face_->metrics.lineGap * size_; }

CGFloat NSFont::capHeight() const { return face_->metrics.capHeight * size_; }

CGFloat NSFont::xHeight() const { return face_->metrics.xHeight * size_; }

bool NSFont::isEqualImpl(NSObject* other) {
    if (!other || !other->isKindOfClass(NSFont::staticClass())) return false;
    auto* font = static_cast<NSFont*>(other);
    // Faces are compared by pointer, so equal fonts share one face object; hashImpl hashes that
    // face's name, which equal fonts therefore share.
    return font->face_ == face_ && font->size_ == size_;
}

std::uint64_t NSFont::hashImpl() {
    return std::hash<std::string>()(face_->postScriptName) ^ std::hash<CGFloat>()(size_);
}

std::string NSFont::descriptionImpl() {
    char size[32];
    std::snprintf(size, sizeof size, " %.2f pt.", size_);
    return face_->postScriptName + size;
}

Ref<NSObject> NSFont::copyImpl() { return this; }
