/*
 * Picks a start and an end value from fromValue, byValue and toValue, or from the values beneath
 * it, and interpolates between them by the progress. Because progressAt is virtual, a subclass can
 * reshape the progress without changing how the values are chosen.
 */
#include "platform/quartz/CABasicAnimation.h"

#include "platform/quartz/CAValueArithmetic.h"

OBJC_CLASS_IMPLEMENTATION(CABasicAnimation);


// Base values are copied first, then this class's values; the cast relies on `other` having the
// same class.
void CABasicAnimation::takeValuesFrom(const CAAnimation& other) {
    CAPropertyAnimation::takeValuesFrom(other);
    const auto& o = static_cast<const CABasicAnimation&>(other);
    _fromValue = o._fromValue;
    _byValue = o._byValue;
    _toValue = o._toValue;
}

// at.time has already passed through the timing function. Example: 0.125 s of a 0.25 s duration
// gives 0.5.
double CABasicAnimation::progressAt(const CAAnimationTime& at) const { return at.time / at.duration; }

Ref<NSObject> CABasicAnimation::valueAt(const CAAnimationTime& at, CALayerKeyPath keyPath,
                                        const NSObject* underlying, const NSObject* model) const {
    // The kind decides how add, subtract and interpolate combine values of this key path.
    const CAValueKind kind = CALayerValues::kindOf(keyPath);
    const NSObject* from = _fromValue.get();
    const NSObject* by = _byValue.get();
    const NSObject* to = _toValue.get();
    Ref<NSObject> start, end;
    // The branches follow the header's table in order, and the first matching pair wins, so when
    // all three values are set, byValue is ignored.
    if (from && to) {
        start = _fromValue, end = _toValue;
    } else if (from && by) {
        start = _fromValue, end = CAValueArithmetic::add(kind, from, by);
    } else if (by && to) {
        start = CAValueArithmetic::subtract(kind, to, by), end = _toValue;
    } else if (from) {
        start = _fromValue, end = Ref<NSObject>(const_cast<NSObject*>(underlying));
    } else if (to) {
        start = Ref<NSObject>(const_cast<NSObject*>(underlying)), end = _toValue;
    } else if (by) {
        start = Ref<NSObject>(const_cast<NSObject*>(underlying)), end = CAValueArithmetic::add(kind, underlying, by);
    } else {
        start = Ref<NSObject>(const_cast<NSObject*>(underlying)), end = Ref<NSObject>(const_cast<NSObject*>(model));
    }
    return CAValueArithmetic::interpolate(kind, start, end, progressAt(at));
}
