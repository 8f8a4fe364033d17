#pragma once

// The base of every animation: its timing (begin time, duration, repeat count, autoreverse, fill
// mode, timing function) and whether the layer drops it when it has run its course.
//
// Time: an animation's begin time is on its parent's clock: the media clock (CACurrentMediaTime,
// seconds of the dispatch clock) for an animation on a layer, the group's local time for one in a
// group. A layer gives an animation added with begin time 0 the time at which it was added. An
// animation is active for duration × (2 when autoreversing) × repeat count (1 when 0; FLT_MAX is
// forever); before and after that it shows nothing unless its fill mode holds its first or last
// state. A duration of 0 means the group's duration inside a group, else 0.25 s.
//
// Layers keep their own copies of the animations added to them, so an animation can be added,
// changed and added again; what the layer shows never changes the layer's model values.

#include <cfloat>

#include "platform/foundation/NSString.h"
#include "platform/quartz/CALayerValues.h"
#include "platform/quartz/CAMediaTimingFunction.h"

// Values of fillMode.
PLATFORM_API extern const NSString kCAFillModeRemoved;
PLATFORM_API extern const NSString kCAFillModeForwards;
PLATFORM_API extern const NSString kCAFillModeBackwards;
PLATFORM_API extern const NSString kCAFillModeBoth;

// Seconds on the media clock: the dispatch clock's reading.
PLATFORM_API double CACurrentMediaTime();

// Where an animation stands at a moment of its parent's time.
struct CAAnimationTime {
    bool applies = false;    // it shows something: active, or held by its fill mode
    bool finished = false;   // its active time is over
    double time = 0;         // seconds into its simple duration, after autoreverse and timing function
    double duration = 0;     // its simple duration
};

class PLATFORM_API CAAnimation : public NSObject {
    OBJC_CLASS(CAAnimation, NSObject)
public:
    CAAnimation();
    static Ref<CAAnimation> animation() { return make<CAAnimation>(); }

    static constexpr double defaultDuration = 0.25;

    OBJC_PROPERTY(double, beginTime, setBeginTime)
    OBJC_PROPERTY(double, duration, setDuration)
    OBJC_PROPERTY(float, repeatCount, setRepeatCount)
    OBJC_PROPERTY(bool, autoreverses, setAutoreverses)
    // kCAFillModeRemoved until set.
    OBJC_PROPERTY(NSString, fillMode, setFillMode)
    // Linear when nil.
    OBJC_PROPERTY(Ref<CAMediaTimingFunction>, timingFunction, setTimingFunction)
    // YES until set: the layer drops the animation once its active time is over.
    OBJC_METHOD(bool, isRemovedOnCompletion, "isRemovedOnCompletion")
    OBJC_METHOD(void, setRemovedOnCompletion, "setRemovedOnCompletion:", bool)

    OBJC_OVERRIDE(Ref<NSObject>, copy)
    // The same as copy, typed.
    Ref<CAAnimation> animationCopy();

    // ---- evaluation, by layers and the renderer ----
    // The animation's state at `parentTime`; `inheritedDuration` is the group's duration (0 on a layer).
    CAAnimationTime timeAt(double parentTime, double inheritedDuration = 0) const;
    bool isFinishedAt(double parentTime) const { return timeAt(parentTime).finished; }
    // Writes what the animation shows at `parentTime` into `values`, which hold what lies beneath
    // it (the model and the animations added before it); `model` are the layer's model values.
    virtual void apply(CALayerValues& values, const CALayerValues& model, double parentTime,
                       double inheritedDuration) const;

protected:
    // Copies this class's values from `other`, an animation of the same class (for copy).
    virtual void takeValuesFrom(const CAAnimation& other);

private:
    bool removedOnCompletion_ = true;
};
