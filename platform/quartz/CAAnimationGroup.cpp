/*
 * A group copies its children deeply, and it applies each child on the group's local time, passing
 * the group's simple duration down as the inherited one.
 */
#include "platform/quartz/CAAnimationGroup.h"

OBJC_CLASS_IMPLEMENTATION(CAAnimationGroup);

void CAAnimationGroup::takeValuesFrom(const CAAnimation& other) {
    CAAnimation::takeValuesFrom(other);
    _animations.clear();
    // The cast relies on `other` being a group. Null children are skipped.
    for (const auto& child : static_cast<const CAAnimationGroup&>(other)._animations) {
        if (child) _animations.push_back(child->animationCopy());
    }
}

void CAAnimationGroup::apply(CALayerValues& values, const CALayerValues& model, double parentTime,
                             double inheritedDuration) const {
    // Children receive at.time, the group's time after its own repeat, autoreverse and timing
    // function.
    const CAAnimationTime at = timeAt(parentTime, inheritedDuration);
    if (!at.applies) return;
    for (const auto& child : _animations) {
        if (child) child->apply(values, model, at.time, at.duration);
    }
}
