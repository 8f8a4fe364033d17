#pragma once

// A transform of the plane (with a depth scale and offset) taken apart into scale, rotation about
// z and translation, so that sub-key-paths ("transform.rotation", "transform.scale") can be read
// and replaced, and two transforms can be blended part by part: a quarter turn blends through the
// eighth turn, not through a shrunken matrix. Skew is not kept: a transform is rebuilt as
// scale, then rotation, then translation.

#include <optional>

#include "platform/quartz/CATransform3D.h"

struct PLATFORM_API CATransformComponents {
    CGFloat scaleX = 1, scaleY = 1, scaleZ = 1;
    CGFloat rotation = 0;  // radians about z
    CGFloat translationX = 0, translationY = 0, translationZ = 0;

    // Nothing for a transform that tilts out of the plane or has perspective.
    static std::optional<CATransformComponents> decompose(const CATransform3D& t);
    CATransform3D compose() const;
    // Part by part, `fraction` of the way from a to b.
    static CATransformComponents blend(const CATransformComponents& a, const CATransformComponents& b,
                                       CGFloat fraction);
};
