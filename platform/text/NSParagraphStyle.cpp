/*
 * An immutable paragraph style with value equality; the mutable subclass shares its fields and
 * overrides copying.
 */
#include "platform/text/NSParagraphStyle.h"

#include <functional>

#include "platform/text/NSMutableParagraphStyle.h"

OBJC_CLASS_IMPLEMENTATION(NSParagraphStyle);

Ref<NSParagraphStyle> NSParagraphStyle::defaultParagraphStyle() {
    // Never released, so that it outlives every caller, static destructors included.
    static NSParagraphStyle* const style = make<NSParagraphStyle>().leak();
    return style;
}

Ref<NSMutableParagraphStyle> NSParagraphStyle::mutableCopy() const {
    // The mutable copy is a new object, so setting its values leaves this style unchanged.
    return make<NSMutableParagraphStyle>(alignment_, lineBreakMode_, lineSpacing_);
}

bool NSParagraphStyle::isEqualImpl(NSObject* other) {
    // isKindOfClass lets a mutable and an immutable style with the same values compare equal.
    if (!other || !other->isKindOfClass(NSParagraphStyle::staticClass())) return false;
    auto* style = static_cast<NSParagraphStyle*>(other);
    return style->alignment_ == alignment_ && style->lineBreakMode_ == lineBreakMode_ &&
           style->lineSpacing_ == lineSpacing_;
}

std::uint64_t NSParagraphStyle::hashImpl() {
    // Centre alignment (2), truncating tail (4) and spacing 0 hash to 62 + 28 + hash(0.0).
    return static_cast<std::uint64_t>(alignment_) * 31 + lineBreakMode_ * 7 + std::hash<CGFloat>()(lineSpacing_);
}

std::string NSParagraphStyle::descriptionImpl() {
    return "Alignment " + std::to_string(alignment_) + ", LineBreakMode " + std::to_string(lineBreakMode_) +
           ", LineSpacing " + std::to_string(lineSpacing_);
}

Ref<NSObject> NSParagraphStyle::copyImpl() { return this; }
