/*
 * A single-key-path animation: it resolves its key path once and, on each application, writes the
 * value it shows into a layer's presentation values.
 */
#include "platform/quartz/CAPropertyAnimation.h"

OBJC_CLASS_IMPLEMENTATION(CAPropertyAnimation);

void CAPropertyAnimation::setKeyPathImpl(const NSString& keyPath) {
    _keyPath = keyPath;
    // Resolved when set, so apply does no name lookup per frame. An unknown name leaves resolved_
    // empty.
    resolved_ = CALayerValues::keyPathNamed(keyPath);
}

// Used when a layer stores its copy of an added animation. The resolved path is copied along with
// the name.
void CAPropertyAnimation::takeValuesFrom(const CAAnimation& other) {
    CAAnimation::takeValuesFrom(other);
    const auto& o = static_cast<const CAPropertyAnimation&>(other);
    _keyPath = o._keyPath;
    resolved_ = o.resolved_;
}

void CAPropertyAnimation::apply(CALayerValues& values, const CALayerValues& model, double parentTime,
                                double inheritedDuration) const {
    if (!resolved_) return;
    const CAAnimationTime at = timeAt(parentTime, inheritedDuration);
    if (!at.applies) return;
    // `underlying` is the value as earlier animations left it. `model` is the layer's own value,
    // which valueAt may use separately.
    const Ref<NSObject> underlying = values.value(*resolved_);
    const Ref<NSObject> shown = valueAt(at, *resolved_, underlying, model.value(*resolved_));
    // No contents is a value of its own; other kinds show nothing without a value.
    if (shown || CALayerValues::kindOf(*resolved_) == CAValueKind::Object) values.setValue(*resolved_, shown);
}

// The base class shows the underlying value unchanged.
Ref<NSObject> CAPropertyAnimation::valueAt(const CAAnimationTime&, CALayerKeyPath, const NSObject* underlying,
                                           const NSObject*) const {
    return Ref<NSObject>(const_cast<NSObject*>(underlying));
}
