#pragma once

// A basic animation whose progress follows a damped spring instead of the duration: a mass on a
// spring of the given stiffness with the given damping, released at the start value (displacement
// 1 from the end value) with the initial velocity (in units of the whole change per second,
// towards the end value). The solution is the damped harmonic oscillator's in closed form: under-,
// critically or over-damped. The duration only says how long the animation runs; settlingDuration
// is how long the spring takes to come to rest.

#include "platform/quartz/CABasicAnimation.h"

class PLATFORM_API CASpringAnimation : public CABasicAnimation {
    OBJC_CLASS(CASpringAnimation, CABasicAnimation)
public:
    CASpringAnimation();
    static Ref<CASpringAnimation> animationWithKeyPath(const NSString& keyPath) {
        return animationOfClassWithKeyPath<CASpringAnimation>(keyPath);
    }

    OBJC_PROPERTY(double, mass, setMass)
    OBJC_PROPERTY(double, stiffness, setStiffness)
    OBJC_PROPERTY(double, damping, setDamping)
    OBJC_PROPERTY(double, initialVelocity, setInitialVelocity)

    // Seconds until the remaining displacement stays below 0.1 % of the change (capped at 60 s
    // for a spring without damping).
    double settlingDuration() const;
    // The fraction of the change shown `seconds` after the start: 0 at the start, 1 at rest.
    double progressAfter(double seconds) const;

protected:
    void takeValuesFrom(const CAAnimation& other) override;
    double progressAt(const CAAnimationTime& at) const override;
};
