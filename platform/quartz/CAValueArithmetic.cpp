/*
 * Interpolates, adds and subtracts animated values of each kind. Each value is unpacked into up to
 * 16 numbers, combined element by element and packed back into the same kind. Planar transforms
 * are combined through their scale, rotation and translation parts instead. Object values only
 * switch from one to the other. A value of the wrong class, or a nil one, yields nil.
 */
#include "platform/quartz/CAValueArithmetic.h"

#include <algorithm>
#include <array>

#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartz/CATransformComponents.h"

namespace {

// A value of any kind as a list of numbers, for arithmetic done the same way on every kind.
using Numbers = std::array<double, 16>;

struct Unboxed {
    // Unused slots stay zero, so element-by-element combining can run over all 16 and box reads
    // only the slots of its kind.
    Numbers n{};
    bool ok = false;
};

Unboxed unbox(CAValueKind kind, const NSObject* value) {
    Unboxed u;
    if (!value) return u;
    if (kind == CAValueKind::Number) {
        // A value of the wrong class leaves ok false, which makes combine return nil.
        if (!value->isKindOfClass(NSNumber::staticClass())) return u;
        u.n[0] = static_cast<const NSNumber*>(value)->doubleValue();
        u.ok = true;
    } else if (kind == CAValueKind::Color) {
        if (!value->isKindOfClass(CGColor::staticClass())) return u;
        const auto* c = static_cast<const CGColor*>(value);
        // Colors travel as red, green, blue and alpha, and box packs them back as an sRGB color.
        u.n = {c->red(), c->green(), c->blue(), c->alpha()};
        u.ok = true;
    } else if (value->isKindOfClass(NSValue::staticClass())) {
        const auto* v = static_cast<const NSValue*>(value);
        if (kind == CAValueKind::Point && v->holds<CGPoint>()) {
            const CGPoint p = v->pointValue();
            u.n = {p.x, p.y};
            u.ok = true;
        } else if (kind == CAValueKind::Rect && v->holds<CGRect>()) {
            const CGRect r = v->rectValue();
            u.n = {r.origin.x, r.origin.y, r.size.width, r.size.height};
            u.ok = true;
        } else if (kind == CAValueKind::Transform && v->holds<CATransform3D>()) {
            const auto t = v->get<CATransform3D>();
            // The 16 entries are in row order, matching the order box builds the matrix in.
            u.n = {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24,
                   t.m31, t.m32, t.m33, t.m34, t.m41, t.m42, t.m43, t.m44};
            u.ok = true;
        }
    }
    return u;
}

Ref<NSObject> box(CAValueKind kind, const Numbers& n) {
    switch (kind) {
        case CAValueKind::Number: return NSNumber::numberWithDouble(n[0]);
        case CAValueKind::Point: return NSValue::valueWithPoint(CGPointMake(n[0], n[1]));
        case CAValueKind::Rect: return NSValue::valueWithRect(CGRectMake(n[0], n[1], n[2], n[3]));
        case CAValueKind::Color: return CGColorCreateSRGB(n[0], n[1], n[2], n[3]);
        case CAValueKind::Transform:
            return NSValue::valueWith(CATransform3D{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10],
                                                    n[11], n[12], n[13], n[14], n[15]});
        // Object has no numeric form, so boxing it gives nil.
        case CAValueKind::Object: break;
    }
    return nullptr;
}

std::optional<CATransformComponents> componentsOf(const NSObject* value) {
    // unbox first checks that the value is an NSValue holding a CATransform3D, so the get below
    // reads a transform known to be there.
    const Unboxed u = unbox(CAValueKind::Transform, value);
    if (!u.ok) return std::nullopt;
    return CATransformComponents::decompose(static_cast<const NSValue*>(value)->get<CATransform3D>());
}

template <class Combine>
Ref<NSObject> combine(CAValueKind kind, const NSObject* a, const NSObject* b, Combine op) {
    const Unboxed x = unbox(kind, a), y = unbox(kind, b);
    if (!x.ok || !y.ok) return nullptr;
    Numbers r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = op(x.n[i], y.n[i]);
    return box(kind, r);
}

}  // namespace

Ref<NSObject> CAValueArithmetic::interpolate(CAValueKind kind, const NSObject* from, const NSObject* to,
                                             double f) {
    // Objects switch at the halfway point: 0.49 gives from, and 0.5 gives to.
    if (kind == CAValueKind::Object) return Ref<NSObject>(const_cast<NSObject*>(f < 0.5 ? from : to));
    if (kind == CAValueKind::Transform) {
        const auto a = componentsOf(from), b = componentsOf(to);
        // If either transform leaves the plane, interpolation falls back to mixing the 16 matrix
        // entries.
        if (a && b) return NSValue::valueWith(CATransformComponents::blend(*a, *b, f).compose());
    }
    return combine(kind, from, to, [f](double x, double y) { return x + (y - x) * f; });
}

Ref<NSObject> CAValueArithmetic::add(CAValueKind kind, const NSObject* a, const NSObject* b) {
    if (kind == CAValueKind::Object) return nullptr;
    if (kind == CAValueKind::Transform) {
        // Adding multiplies scales and adds angles and translations. Scale 2 at 30° plus scale 3
        // at 60° gives scale 6 at 90°. A non-planar transform gives nil, with no fallback to the
        // matrix entries.
        const auto x = componentsOf(a), y = componentsOf(b);
        if (!x || !y) return nullptr;
        CATransformComponents sum = *x;
        sum.scaleX *= y->scaleX;
        sum.scaleY *= y->scaleY;
        sum.scaleZ *= y->scaleZ;
        sum.rotation += y->rotation;
        sum.translationX += y->translationX;
        sum.translationY += y->translationY;
        sum.translationZ += y->translationZ;
        return NSValue::valueWith(sum.compose());
    }
    if (kind == CAValueKind::Color) {
        // Channels are clamped to 0…1, so red 0.8 plus 0.5 gives 1.
        return combine(kind, a, b, [](double x, double y) { return std::clamp(x + y, 0.0, 1.0); });
    }
    return combine(kind, a, b, [](double x, double y) { return x + y; });
}

Ref<NSObject> CAValueArithmetic::subtract(CAValueKind kind, const NSObject* a, const NSObject* b) {
    if (kind == CAValueKind::Object) return nullptr;
    if (kind == CAValueKind::Transform) {
        const auto x = componentsOf(a), y = componentsOf(b);
        // Subtracting divides scales, so a zero scale in b returns nil instead of dividing by
        // zero.
        if (!x || !y || y->scaleX == 0 || y->scaleY == 0 || y->scaleZ == 0) return nullptr;
        CATransformComponents difference = *x;
        difference.scaleX /= y->scaleX;
        difference.scaleY /= y->scaleY;
        difference.scaleZ /= y->scaleZ;
        difference.rotation -= y->rotation;
        difference.translationX -= y->translationX;
        difference.translationY -= y->translationY;
        difference.translationZ -= y->translationZ;
        return NSValue::valueWith(difference.compose());
    }
    if (kind == CAValueKind::Color) {
        // The clamp means red 0.2 minus 0.5 gives 0, so subtracting is not always the inverse of
        // adding.
        return combine(kind, a, b, [](double x, double y) { return std::clamp(x - y, 0.0, 1.0); });
    }
    return combine(kind, a, b, [](double x, double y) { return x - y; });
}
