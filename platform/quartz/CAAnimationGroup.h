#pragma once

// Animations run together on the group's time: each child's begin time counts from the group's
// start, a child without a duration of its own takes the group's, and the group's duration cuts
// every child off. The group's repeat, autoreverse, fill mode and timing function act on all of
// them. Children apply in order.

#include <vector>

#include "platform/quartz/CAAnimation.h"

class PLATFORM_API CAAnimationGroup : public CAAnimation {
    OBJC_CLASS(CAAnimationGroup, CAAnimation)
public:
    CAAnimationGroup() = default;

    OBJC_PROPERTY(std::vector<Ref<CAAnimation>>, animations, setAnimations)

    void apply(CALayerValues& values, const CALayerValues& model, double parentTime,
               double inheritedDuration) const override;

protected:
    // Copies the children too, so the layer's copy does not change with the caller's.
    void takeValuesFrom(const CAAnimation& other) override;
};
