/*
 * Finds the pair of neighbouring values around the time fraction and interpolates between them by
 * the offset within that segment.
 */
#include "platform/quartz/CAKeyframeAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/quartz/CAValueArithmetic.h"

OBJC_CLASS_IMPLEMENTATION(CAKeyframeAnimation);


void CAKeyframeAnimation::takeValuesFrom(const CAAnimation& other) {
    CAPropertyAnimation::takeValuesFrom(other);
    _values = static_cast<const CAKeyframeAnimation&>(other)._values;
}

Ref<NSObject> CAKeyframeAnimation::valueAt(const CAAnimationTime& at, CALayerKeyPath keyPath,
                                           const NSObject* underlying, const NSObject*) const {
    // An empty list passes the underlying value through, so the animation shows what lies beneath
    // it.
    if (_values.empty()) return Ref<NSObject>(const_cast<NSObject*>(underlying));
    if (_values.size() == 1) return _values.front();
    const double segments = static_cast<double>(_values.size() - 1);
    // Example: with 3 values, a fraction of 0.75 gives position 1.5, so index is 1, blending
    // halfway between values 1 and 2.
    const double position = std::clamp(at.time / at.duration, 0.0, 1.0) * segments;
    // Capping at segments − 1 keeps index + 1 in range at fraction 1: position 2 gives index 1 and
    // a blend of 1, the last value.
    const auto index = static_cast<std::size_t>(std::min(std::floor(position), segments - 1));
    return CAValueArithmetic::interpolate(CALayerValues::kindOf(keyPath), _values[index], _values[index + 1],
                                          position - static_cast<double>(index));
}
