#pragma once

// An animation of one animatable key path of a layer ("position", "position.x", "bounds",
// "opacity", "transform", "transform.rotation", "transform.scale", "contents", ...; see
// CALayerValues). A key path that is not animatable makes the animation show nothing.

#include <optional>

#include "platform/quartz/CAAnimation.h"

class PLATFORM_API CAPropertyAnimation : public CAAnimation {
    OBJC_CLASS(CAPropertyAnimation, CAAnimation)
public:
    CAPropertyAnimation() = default;

    OBJC_PROPERTY_CUSTOM_SETTER(NSString, keyPath, setKeyPath)

    void apply(CALayerValues& values, const CALayerValues& model, double parentTime,
               double inheritedDuration) const override;

protected:
    // A new animation of class A on the key path (the animationWithKeyPath: of each subclass).
    template <class A>
    static Ref<A> animationOfClassWithKeyPath(const NSString& keyPath) {
        auto animation = make<A>();
        animation->setKeyPath(keyPath);
        return animation;
    }
    void takeValuesFrom(const CAAnimation& other) override;
    // The value shown at `at` (an applying time), over `underlying`, the value beneath; nil
    // shows nothing.
    virtual Ref<NSObject> valueAt(const CAAnimationTime& at, CALayerKeyPath keyPath, const NSObject* underlying,
                                  const NSObject* model) const;

private:
    std::optional<CALayerKeyPath> resolved_;
};
