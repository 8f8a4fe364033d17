/*
 * Stores a boxed value as raw bytes plus an encoding string and gives it equality, a description
 * and copying; the header's typed accessors read the bytes back only when both the encoding and
 * the byte count match.
 */
#include "platform/foundation/NSValue.h"

#include <cstdio>

OBJC_CLASS_IMPLEMENTATION(NSValue);

Ref<NSValue> NSValue::valueWithBytes(const void* bytes, std::size_t size, const char* objCType) {
    auto v = make<NSValue>();
    const auto* p = static_cast<const unsigned char*>(bytes);
    v->bytes_.assign(p, p + size);
    v->type_ = objCType ? objCType : "?";
    return v;
}

bool NSValue::isEqualImpl(NSObject* other) {
    if (!other || !other->isKindOfClass(NSValue::staticClass())) return false;
    auto* v = static_cast<NSValue*>(other);
    // Compared byte for byte, so values whose fields compare equal but whose bytes differ, such as
    // 0.0 and -0.0, are unequal.
    return type_ == v->type_ && bytes_ == v->bytes_;
}

std::string NSValue::descriptionImpl() {
    char buf[160];
    if (holds<CGPoint>()) {
        CGPoint p = pointValue();
        std::snprintf(buf, sizeof buf, "NSPoint: {%g, %g}", p.x, p.y);
    } else if (holds<CGSize>()) {
        CGSize s = sizeValue();
        std::snprintf(buf, sizeof buf, "NSSize: {%g, %g}", s.width, s.height);
    } else if (holds<CGRect>()) {
        CGRect r = rectValue();
        std::snprintf(buf, sizeof buf, "NSRect: {{%g, %g}, {%g, %g}}", r.origin.x, r.origin.y, r.size.width, r.size.height);
    } else if (holds<NSRange>()) {
        NSRange r = rangeValue();
        std::snprintf(buf, sizeof buf, "NSRange: {%llu, %llu}", static_cast<unsigned long long>(r.location),
                      static_cast<unsigned long long>(r.length));
    } else {
        // Any other value is shown by encoding and size, e.g. "<{Foo=dd}, 16 bytes>".
        std::snprintf(buf, sizeof buf, "<%s, %zu bytes>", type_.c_str(), bytes_.size());
    }
    return buf;
}

// Values are immutable: a copy is the value itself.
Ref<NSObject> NSValue::copyImpl() { return this; }
