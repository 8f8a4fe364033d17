/*
 * Implements the base animation: the fill mode names, the media clock, copying, and timeAt, which
 * turns a time on the parent's clock into where the animation stands. Subclasses call timeAt from
 * their apply and extend takeValuesFrom, so copy carries their values too.
 */
#include "platform/quartz/CAAnimation.h"

#include <cmath>
#include <limits>

#include "platform/dispatch/DispatchTime.h"

OBJC_CLASS_IMPLEMENTATION(CAAnimation);

const NSString kCAFillModeRemoved("removed");
const NSString kCAFillModeForwards("forwards");
const NSString kCAFillModeBackwards("backwards");
const NSString kCAFillModeBoth("both");

// The dispatch clock's uptime in nanoseconds divided by 1e9, so media time is in seconds.
double CACurrentMediaTime() { return static_cast<double>(DispatchTime::now().uptimeNanoseconds()) / 1e9; }

CAAnimation::CAAnimation() { _fillMode = kCAFillModeRemoved; }

bool CAAnimation::isRemovedOnCompletionImpl() { return removedOnCompletion_; }

void CAAnimation::setRemovedOnCompletionImpl(bool removed) { removedOnCompletion_ = removed; }

Ref<NSObject> CAAnimation::copyImpl() {
    // The copy is made from this object's runtime class rather than CAAnimation, so copying a
    // subclass yields that subclass and its takeValuesFrom override runs on a matching type.
    Ref<NSObject> copy = objc_createInstance(object_getClass(this));
    static_cast<CAAnimation*>(copy.get())->takeValuesFrom(*this);
    return copy;
}

Ref<CAAnimation> CAAnimation::animationCopy() {
    return Ref<CAAnimation>(static_cast<CAAnimation*>(copy().leak()), adoptRef);
}

void CAAnimation::takeValuesFrom(const CAAnimation& other) {
    _beginTime = other._beginTime;
    _duration = other._duration;
    _repeatCount = other._repeatCount;
    _autoreverses = other._autoreverses;
    _fillMode = other._fillMode;
    _timingFunction = other._timingFunction;
    removedOnCompletion_ = other.removedOnCompletion_;
}

CAAnimationTime CAAnimation::timeAt(double parentTime, double inheritedDuration) const {
    CAAnimationTime at;
    // Duration falls back in order: own, then the group's, then 0.25 s.
    const double simple = _duration > 0 ? _duration : inheritedDuration > 0 ? inheritedDuration : defaultDuration;
    const double cycle = _autoreverses ? 2 * simple : simple;
    const bool forever = _repeatCount >= FLT_MAX || std::isinf(_repeatCount);
    // A repeat count of 0 counts as 1. Example: duration 1, autoreversing, repeat 1.5 gives cycle
    // 2 and active 3.
    const double active = forever ? std::numeric_limits<double>::infinity()
                                  : cycle * (_repeatCount > 0 ? static_cast<double>(_repeatCount) : 1);
    const bool fillsBackwards = _fillMode == kCAFillModeBackwards || _fillMode == kCAFillModeBoth;
    const bool fillsForwards = _fillMode == kCAFillModeForwards || _fillMode == kCAFillModeBoth;

    const double local = parentTime - _beginTime;
    double position = 0;
    if (local < 0) {
        at.applies = fillsBackwards;
    } else if (local >= active) {
        at.finished = true;
        at.applies = fillsForwards;
        // The end of the last (possibly partial) cycle.
        const double rest = std::fmod(active, cycle);
        position = rest > 0 ? rest : cycle;
    } else {
        at.applies = true;
        position = std::fmod(local, cycle);
    }
    // Positions past the simple duration lie on the reverse leg: simple 1, position 1.5 becomes
    // 0.5.
    if (_autoreverses && position > simple) position = cycle - position;
    double fraction = position / simple;
    // The timing function reshapes the 0…1 fraction before it is scaled back to seconds of the
    // simple duration.
    if (_timingFunction) fraction = _timingFunction->evaluate(fraction);
    at.time = fraction * simple;
    at.duration = simple;
    return at;
}

// The base shows nothing; subclasses override this to write their values.
void CAAnimation::apply(CALayerValues&, const CALayerValues&, double, double) const {}
