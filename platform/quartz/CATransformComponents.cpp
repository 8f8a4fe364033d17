/*
 * Converts between planar CATransform3D matrices and their scale, rotation and translation parts,
 * and blends those parts linearly. Decomposing and then composing gives back a planar transform
 * with any skew dropped.
 */
#include "platform/quartz/CATransformComponents.h"

#include <cmath>

std::optional<CATransformComponents> CATransformComponents::decompose(const CATransform3D& t) {
    // Outside the upper-left 2 × 2 block, only the z scale m33 and the translation row may differ
    // from the identity; any other matrix yields nothing.
    const bool planar = t.m13 == 0 && t.m14 == 0 && t.m23 == 0 && t.m24 == 0 && t.m31 == 0 && t.m32 == 0 &&
                        t.m34 == 0 && t.m44 == 1;
    if (!planar) return std::nullopt;
    CATransformComponents c;
    c.scaleX = std::hypot(t.m11, t.m12);
    // The rotation comes from the first row, or from the second when the first is zero. A quarter
    // turn has m11 = 0 and m12 = 1, giving scaleX 1 and rotation π/2.
    c.rotation = c.scaleX == 0 ? std::atan2(-t.m21, t.m22) : std::atan2(t.m12, t.m11);
    // The determinant keeps a mirrored y axis as a negative y scale.
    const CGFloat determinant = t.m11 * t.m22 - t.m12 * t.m21;
    // Dividing the determinant by scaleX gives the signed y scale. A mirror with m22 = −1 gives
    // det −1, so scaleY is −1.
    c.scaleY = c.scaleX == 0 ? std::hypot(t.m21, t.m22) : determinant / c.scaleX;
    c.scaleZ = t.m33;
    c.translationX = t.m41;
    c.translationY = t.m42;
    c.translationZ = t.m43;
    return c;
}

CATransform3D CATransformComponents::compose() const {
    const CGFloat cosine = std::cos(rotation), sine = std::sin(rotation);
    CATransform3D t;
    // The rows are (sx·cos, sx·sin) and (−sy·sin, sy·cos): scale, then rotation, for row vectors,
    // with the translation in the fourth row.
    t.m11 = scaleX * cosine;
    t.m12 = scaleX * sine;
    t.m21 = -scaleY * sine;
    t.m22 = scaleY * cosine;
    t.m33 = scaleZ;
    t.m41 = translationX;
    t.m42 = translationY;
    t.m43 = translationZ;
    return t;
}

CATransformComponents CATransformComponents::blend(const CATransformComponents& a, const CATransformComponents& b,
                                                   CGFloat f) {
    // Each part is mixed on its own. Blending rotations 0 and π/2 at 0.5 gives π/4 at scale 1, not
    // the halfway matrix.
    auto mix = [f](CGFloat x, CGFloat y) { return x + (y - x) * f; };
    CATransformComponents c;
    c.scaleX = mix(a.scaleX, b.scaleX);
    c.scaleY = mix(a.scaleY, b.scaleY);
    c.scaleZ = mix(a.scaleZ, b.scaleZ);
    c.rotation = mix(a.rotation, b.rotation);
    c.translationX = mix(a.translationX, b.translationX);
    c.translationY = mix(a.translationY, b.translationY);
    c.translationZ = mix(a.translationZ, b.translationZ);
    return c;
}
