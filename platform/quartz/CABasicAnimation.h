#pragma once

// An animation of one key path between two values, given by any of fromValue, byValue and
// toValue (each may be nil), by the native rules, where "current" is the value beneath the
// animation (the model and the animations added before it):
//   from, to: from → to          from, by: from → from + by      by, to: to − by → to
//   from: from → current         to: current → to                by: current → current + by
//   none: current → the model value
// The fraction of the way is the time passed over the duration, shaped by the timing function.

#include "platform/quartz/CAPropertyAnimation.h"

class PLATFORM_API CABasicAnimation : public CAPropertyAnimation {
    OBJC_CLASS(CABasicAnimation, CAPropertyAnimation)
public:
    CABasicAnimation() = default;
    static Ref<CABasicAnimation> animationWithKeyPath(const NSString& keyPath) {
        return animationOfClassWithKeyPath<CABasicAnimation>(keyPath);
    }

    OBJC_PROPERTY(Ref<NSObject>, fromValue, setFromValue)
    OBJC_PROPERTY(Ref<NSObject>, byValue, setByValue)
    OBJC_PROPERTY(Ref<NSObject>, toValue, setToValue)

protected:
    void takeValuesFrom(const CAAnimation& other) override;
    Ref<NSObject> valueAt(const CAAnimationTime& at, CALayerKeyPath keyPath, const NSObject* underlying,
                          const NSObject* model) const override;
    // How far from the start value to the end value the animation is at `at`: 0 to 1 for a plain
    // animation; a spring overshoots and settles.
    virtual double progressAt(const CAAnimationTime& at) const;
};
