#pragma once

// A layer's 3-D transform in the native form: a 4 × 4 matrix applied to row vectors, so a point
// (x, y, z) maps to (x, y, z, 1) · M and the translation sits in m41, m42, m43. A layer applies
// its transform about its anchor point.

#include "platform/graphics/CGAffineTransform.h"

struct CATransform3D {
    CGFloat m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    CGFloat m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    CGFloat m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    CGFloat m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    friend bool operator==(const CATransform3D&, const CATransform3D&) = default;
};

OBJC_ENCODING(CATransform3D, "{CATransform3D=dddddddddddddddd}");

inline constexpr CATransform3D CATransform3DIdentity{};

PLATFORM_API bool CATransform3DIsIdentity(const CATransform3D& t);
PLATFORM_API bool CATransform3DEqualToTransform(const CATransform3D& a, const CATransform3D& b);
PLATFORM_API CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz);
PLATFORM_API CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz);
// A rotation by `angle` radians about the axis (x, y, z); the identity for a zero axis. About
// (0, 0, 1) a positive angle turns counter-clockwise in the unflipped plane.
PLATFORM_API CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z);
// a then b: the transform that maps a point as a does and then as b does.
PLATFORM_API CATransform3D CATransform3DConcat(const CATransform3D& a, const CATransform3D& b);
// Each of these applies its operation first, then t (the native order).
PLATFORM_API CATransform3D CATransform3DTranslate(const CATransform3D& t, CGFloat tx, CGFloat ty, CGFloat tz);
PLATFORM_API CATransform3D CATransform3DScale(const CATransform3D& t, CGFloat sx, CGFloat sy, CGFloat sz);
PLATFORM_API CATransform3D CATransform3DRotate(const CATransform3D& t, CGFloat angle, CGFloat x, CGFloat y, CGFloat z);

PLATFORM_API bool CATransform3DIsAffine(const CATransform3D& t);
// The part that acts on the plane: x and y of the result from x and y of the point.
PLATFORM_API CGAffineTransform CATransform3DGetAffineTransform(const CATransform3D& t);
PLATFORM_API CATransform3D CATransform3DMakeAffineTransform(const CGAffineTransform& t);
