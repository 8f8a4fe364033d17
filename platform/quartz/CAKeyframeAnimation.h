#pragma once

// An animation of one key path through a list of values, evenly spaced over the duration: with
// n values, value i is shown at i / (n − 1) of the way and the animation blends between
// neighbours. One value is shown throughout; none shows nothing.

#include <vector>

#include "platform/quartz/CAPropertyAnimation.h"

class PLATFORM_API CAKeyframeAnimation : public CAPropertyAnimation {
    OBJC_CLASS(CAKeyframeAnimation, CAPropertyAnimation)
public:
    CAKeyframeAnimation() = default;
    static Ref<CAKeyframeAnimation> animationWithKeyPath(const NSString& keyPath) {
        return animationOfClassWithKeyPath<CAKeyframeAnimation>(keyPath);
    }

    OBJC_PROPERTY(std::vector<Ref<NSObject>>, values, setValues)

protected:
    void takeValuesFrom(const CAAnimation& other) override;
    Ref<NSObject> valueAt(const CAAnimationTime& at, CALayerKeyPath keyPath, const NSObject* underlying,
                          const NSObject* model) const override;
};
