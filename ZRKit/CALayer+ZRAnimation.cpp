/*
 * Builds Core Animation objects and attaches them to a layer, in three groups. The timed shortcuts
 * take a ready animation from ZRAnimation, set its duration in addTimed and add it under kNoKey.
 * The attention effects build keyframe or spring animations here from the layer's current position
 * or scale. The loading animations share kZRAnimationKeyLoading: hasLoading guards them and
 * addLoading makes them endless. The last part registers the same functions as CALayer methods,
 * using typed function pointers to choose among overloads.
 */
#include "ZRKit/CALayer+ZRAnimation.h"

#include <cfloat>
#include <numbers>

#include "ZRKit/ZRAnimation.h"
#include "platform/foundation/NSNumber.h"
#include "platform/quartz/CAAnimationGroup.h"
#include "platform/quartz/CAKeyframeAnimation.h"
#include "platform/quartz/CASpringAnimation.h"

namespace CALayerZRAnimation {

namespace {

// Added without a key: several shortcuts can run side by side.
const NSString kNoKey;
// Repeats as long as the layer has the animation.
constexpr float kForever = FLT_MAX;

// The animation arrives from ZRAnimation and only its duration is set here. So moveTo(layer, p,
// 1.2) and moveTo(layer, p) differ only in this value: 1.2 s against kDefault.
void addTimed(CALayer* self, const Ref<CABasicAnimation>& animation, double duration) {
    animation->setDuration(duration);
    self->addAnimation(animation, kNoKey);
}

// A loading animation counts as running whenever anything is stored under kZRAnimationKeyLoading.
// Every loading starter and stopLoadding agree through this one lookup.
bool hasLoading(CALayer* self) { return self->animationForKey(kZRAnimationKeyLoading) != nullptr; }

// Starts `animation` as the layer's loading animation: kept on the layer and repeating for ever.
void addLoading(CALayer* self, CAAnimation* animation) {
    // The animation is kept after it finishes, so the key stays taken and hasLoading keeps
    // refusing new loading animations until stopLoadding removes it.
    animation->setRemovedOnCompletion(false);
    animation->setRepeatCount(kForever);
    // Adding under the shared key would replace a running loading animation, which is why every
    // caller checks hasLoading first.
    self->addAnimation(animation, kZRAnimationKeyLoading);
}

// Boxes a double as an NSNumber so it can go into values, fromValue and byValue.
Ref<NSObject> number(double value) { return NSNumber::numberWithDouble(value); }

// p, p − 10, p, p + 10, p on the key path, twice in 0.25 s each.
void shake(CALayer* self, const char* keyPath, double p) {
    // Values are absolute, not offsets, so p must be the current coordinate. With p = 100 the
    // layer goes 100, 90, 100, 110, 100, and the two repeats last 0.5 s in all.
    Ref<CAKeyframeAnimation> animation = CAKeyframeAnimation::animationWithKeyPath(keyPath);
    animation->setValues({number(p), number(p - 10), number(p), number(p + 10), number(p)});
    animation->setDuration(0.25);
    animation->setRepeatCount(2);
    animation->setFillMode(kCAFillModeForwards);
    self->addAnimation(animation, kNoKey);
}

void spring(CALayer* self, const char* keyPath, double duration, double from) {
    // Only fromValue is set, so the spring runs from `from` to the layer's current value for the
    // key path. Mass 0.5 and damping 5 shape the bounce, while the fixed duration decides how long
    // it plays.
    Ref<CASpringAnimation> animation = CASpringAnimation::animationWithKeyPath(keyPath);
    animation->setDuration(duration);
    animation->setMass(0.5);
    animation->setDamping(5.0);
    animation->setFromValue(number(from));
    self->addAnimation(animation, kNoKey);
}

// Every one-argument shortcut passes this value. It equals ZRAnimation::defaultDuration, which
// trembling also uses as its cycle length, so changing that constant changes them all together.
constexpr double kDefault = ZRAnimation::defaultDuration;

}  // namespace

// Each pair follows one pattern: the timed overload builds the matching ZRAnimation animation and
// passes it to addTimed, and the untimed one forwards kDefault. For example, moveXBy(layer, 20)
// becomes addTimed(layer, ZRAnimation::bAMoveXBy(20), kDefault).
void moveFrom(CALayer* self, CGPoint p, double d) { addTimed(self, ZRAnimation::bAMoveFrom(p), d); }
void moveFrom(CALayer* self, CGPoint p) { moveFrom(self, p, kDefault); }
void moveBy(CALayer* self, CGPoint p, double d) { addTimed(self, ZRAnimation::bAMoveBy(p), d); }
void moveBy(CALayer* self, CGPoint p) { moveBy(self, p, kDefault); }
void moveTo(CALayer* self, CGPoint p, double d) { addTimed(self, ZRAnimation::bAMoveTo(p), d); }
void moveTo(CALayer* self, CGPoint p) { moveTo(self, p, kDefault); }
void moveXFrom(CALayer* self, double x, double d) { addTimed(self, ZRAnimation::bAMoveXFrom(x), d); }
void moveXFrom(CALayer* self, double x) { moveXFrom(self, x, kDefault); }
void moveXBy(CALayer* self, double x, double d) { addTimed(self, ZRAnimation::bAMoveXBy(x), d); }
void moveXBy(CALayer* self, double x) { moveXBy(self, x, kDefault); }
void moveXTo(CALayer* self, double x, double d) { addTimed(self, ZRAnimation::bAMoveXTo(x), d); }
void moveXTo(CALayer* self, double x) { moveXTo(self, x, kDefault); }
void moveYFrom(CALayer* self, double y, double d) { addTimed(self, ZRAnimation::bAMoveYFrom(y), d); }
void moveYFrom(CALayer* self, double y) { moveYFrom(self, y, kDefault); }
void moveYBy(CALayer* self, double y, double d) { addTimed(self, ZRAnimation::bAMoveYBy(y), d); }
void moveYBy(CALayer* self, double y) { moveYBy(self, y, kDefault); }
void moveYTo(CALayer* self, double y, double d) { addTimed(self, ZRAnimation::bAMoveYTo(y), d); }
void moveYTo(CALayer* self, double y) { moveYTo(self, y, kDefault); }
void rotateFrom(CALayer* self, double a, double d) { addTimed(self, ZRAnimation::bARotateFrom(a), d); }
void rotateFrom(CALayer* self, double a) { rotateFrom(self, a, kDefault); }
void rotateBy(CALayer* self, double a, double d) { addTimed(self, ZRAnimation::bARotateBy(a), d); }
void rotateBy(CALayer* self, double a) { rotateBy(self, a, kDefault); }
void rotateTo(CALayer* self, double a, double d) { addTimed(self, ZRAnimation::bARotateTo(a), d); }
void rotateTo(CALayer* self, double a) { rotateTo(self, a, kDefault); }
void boundsFrom(CALayer* self, CGRect r, double d) { addTimed(self, ZRAnimation::bABoundsFrom(r), d); }
void boundsFrom(CALayer* self, CGRect r) { boundsFrom(self, r, kDefault); }
void boundsBy(CALayer* self, CGRect r, double d) { addTimed(self, ZRAnimation::bABoundsBy(r), d); }
void boundsBy(CALayer* self, CGRect r) { boundsBy(self, r, kDefault); }
void boundsTo(CALayer* self, CGRect r, double d) { addTimed(self, ZRAnimation::bABoundsTo(r), d); }
void boundsTo(CALayer* self, CGRect r) { boundsTo(self, r, kDefault); }
void scaleFrom(CALayer* self, double s, double d) { addTimed(self, ZRAnimation::bAScaleFrom(s), d); }
void scaleFrom(CALayer* self, double s) { scaleFrom(self, s, kDefault); }
void scaleBy(CALayer* self, double s, double d) { addTimed(self, ZRAnimation::bAScaleBy(s), d); }
void scaleBy(CALayer* self, double s) { scaleBy(self, s, kDefault); }
void scaleTo(CALayer* self, double s, double d) { addTimed(self, ZRAnimation::bAScaleTo(s), d); }
void scaleTo(CALayer* self, double s) { scaleTo(self, s, kDefault); }
// The fade factories take no value, so the opacities come from ZRAnimation::fadeIn and fadeOut and
// only the duration is set here.
void fadeInWithduration(CALayer* self, double d) { addTimed(self, ZRAnimation::fadeIn(), d); }
void fadeIn(CALayer* self) { fadeInWithduration(self, kDefault); }
void fadeOutWithduration(CALayer* self, double d) { addTimed(self, ZRAnimation::fadeOut(), d); }
void fadeOut(CALayer* self) { fadeOutWithduration(self, kDefault); }
void transform(CALayer* self, const CATransform3D& t, double d) { addTimed(self, ZRAnimation::transform(t), d); }
void transform(CALayer* self, const CATransform3D& t) { transform(self, t, kDefault); }
// Animates to CATransform3DIdentity through the transform overloads, so the shown end state has no
// rotation, scale or translation.
void identifyWithDuration(CALayer* self, double d) { transform(self, CATransform3DIdentity, d); }
void identify(CALayer* self) { transform(self, CATransform3DIdentity); }

// The model position is read at call time. A layer already moved by a keyless shortcut therefore
// shakes around its model coordinate, not around where it appears.
void shakeX(CALayer* self) { shake(self, "position.x", self->position().x); }
void shakeY(CALayer* self) { shake(self, "position.y", self->position().y); }

// Half a second of spring on transform.scale. scalePrompt passes 0.5, so the layer springs from
// half size to its current scale.
void scalePromptFrom(CALayer* self, double scale) { spring(self, "transform.scale", 0.5, scale); }
void scalePrompt(CALayer* self) { scalePromptFrom(self, 0.5); }
void fallPrompt(CALayer* self) {
    // The start is offset by a third of the bounds height. A layer at y = 100 with height 60
    // springs from 120 back to 100 over 1 s; with zero height there is no movement.
    spring(self, "position.y", 1.0, self->position().y + self->bounds().size.height / 3);
}

void trembling(CALayer* self) {
    // Returns before building anything when a loading animation already runs, so a second call
    // leaves the first one untouched.
    if (hasLoading(self)) return;
    constexpr double swing = 0.06283185307179587;  // 3.6° in radians
    Ref<CAKeyframeAnimation> animation = CAKeyframeAnimation::animationWithKeyPath("transform.rotation");
    Ref<NSObject> rest = NSNumber::numberWithInteger(0);
    // Five keyframes, rest, −swing, rest, +swing, rest, spread over one defaultDuration and then
    // repeated endlessly by addLoading.
    animation->setValues({rest, number(-swing), rest, number(swing), rest});
    animation->setDuration(ZRAnimation::defaultDuration);
    animation->setFillMode(kCAFillModeForwards);
    addLoading(self, animation);
}

void rotationLoadding(CALayer* self, double duration) {
    if (hasLoading(self)) return;
    Ref<CABasicAnimation> animation = CABasicAnimation::animationWithKeyPath("transform.rotation");
    // byValue makes each cycle run from its start angle through −2π, which looks the same at both
    // ends, so the repeats join without a jump. A duration of 1 gives one turn per second.
    animation->setByValue(number(-2 * std::numbers::pi));
    animation->setDuration(duration);
    addLoading(self, animation);
}

void downLoadLoadding(CALayer* self, double distance, double duration) {
    if (hasLoading(self)) return;
    Ref<CABasicAnimation> fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->setToValue(NSNumber::numberWithInteger(0));
    Ref<CABasicAnimation> move = CABasicAnimation::animationWithKeyPath("position.y");
    move->setByValue(number(distance));
    auto group = make<CAAnimationGroup>();
    // Opacity goes to 0 and y moves by distance in one group, and each repeat of the group starts
    // both again. The group's own duration is the only one set here.
    group->setAnimations({fade, move});
    group->setDuration(duration);
    addLoading(self, group);
}

void loaddingWithImages(CALayer* self, const std::vector<Ref<NSObject>>& images, double duration) {
    if (hasLoading(self)) return;
    Ref<CAKeyframeAnimation> animation = CAKeyframeAnimation::animationWithKeyPath("contents");
    // The images go into values in the given order. Even an empty vector is added under the
    // loading key, so it blocks other loading animations until stopLoadding.
    animation->setValues(images);
    animation->setDuration(duration);
    addLoading(self, animation);
}

void fadeInoutLoadingWith(CALayer* self, double duration) {
    if (hasLoading(self)) return;
    Ref<CABasicAnimation> animation = ZRAnimation::fadeOut();
    // Starts from ZRAnimation::fadeOut and adds autoreverses, so one cycle fades out and back in
    // and lasts twice duration: 0.5 gives a 1 s pulse.
    animation->setAutoreverses(true);
    animation->setDuration(duration);
    addLoading(self, animation);
}

void stopLoadding(CALayer* self) {
    // Only the keyed loading animation is removed; keyless shortcut and attention animations stay
    // on the layer.
    if (hasLoading(self)) self->removeAnimationForKey(kZRAnimationKeyLoading);
}

// ---- the same, as methods of CALayer ----

namespace {

// The overloads by their selectors' forms.
using PointShortcut = void (*)(CALayer*, CGPoint);
using TimedPointShortcut = void (*)(CALayer*, CGPoint, double);
using NumberShortcut = void (*)(CALayer*, double);
using TimedNumberShortcut = void (*)(CALayer*, double, double);
using RectShortcut = void (*)(CALayer*, CGRect);
using TimedRectShortcut = void (*)(CALayer*, CGRect, double);
using TransformShortcut = void (*)(CALayer*, const CATransform3D&);
using TimedTransformShortcut = void (*)(CALayer*, const CATransform3D&, double);

// An overloaded name cannot be handed to the registration macro as one function, so each constant
// picks one overload by its pointer type. For example, moveFromMethod holds the (point) form and
// moveFromDurationMethod the (point, duration) form.
constexpr PointShortcut moveFromMethod = moveFrom;
constexpr TimedPointShortcut moveFromDurationMethod = moveFrom;
constexpr PointShortcut moveByMethod = moveBy;
constexpr TimedPointShortcut moveByDurationMethod = moveBy;
constexpr PointShortcut moveToMethod = moveTo;
constexpr TimedPointShortcut moveToDurationMethod = moveTo;
constexpr NumberShortcut moveXFromMethod = moveXFrom;
constexpr TimedNumberShortcut moveXFromDurationMethod = moveXFrom;
constexpr NumberShortcut moveXByMethod = moveXBy;
constexpr TimedNumberShortcut moveXByDurationMethod = moveXBy;
constexpr NumberShortcut moveXToMethod = moveXTo;
constexpr TimedNumberShortcut moveXToDurationMethod = moveXTo;
constexpr NumberShortcut moveYFromMethod = moveYFrom;
constexpr TimedNumberShortcut moveYFromDurationMethod = moveYFrom;
constexpr NumberShortcut moveYByMethod = moveYBy;
constexpr TimedNumberShortcut moveYByDurationMethod = moveYBy;
constexpr NumberShortcut moveYToMethod = moveYTo;
constexpr TimedNumberShortcut moveYToDurationMethod = moveYTo;
constexpr NumberShortcut rotateFromMethod = rotateFrom;
constexpr TimedNumberShortcut rotateFromDurationMethod = rotateFrom;
constexpr NumberShortcut rotateByMethod = rotateBy;
constexpr TimedNumberShortcut rotateByDurationMethod = rotateBy;
constexpr NumberShortcut rotateToMethod = rotateTo;
constexpr TimedNumberShortcut rotateToDurationMethod = rotateTo;
constexpr RectShortcut boundsFromMethod = boundsFrom;
constexpr TimedRectShortcut boundsFromDurationMethod = boundsFrom;
constexpr RectShortcut boundsByMethod = boundsBy;
constexpr TimedRectShortcut boundsByDurationMethod = boundsBy;
constexpr RectShortcut boundsToMethod = boundsTo;
constexpr TimedRectShortcut boundsToDurationMethod = boundsTo;
constexpr NumberShortcut scaleFromMethod = scaleFrom;
constexpr TimedNumberShortcut scaleFromDurationMethod = scaleFrom;
constexpr NumberShortcut scaleByMethod = scaleBy;
constexpr TimedNumberShortcut scaleByDurationMethod = scaleBy;
constexpr NumberShortcut scaleToMethod = scaleTo;
constexpr TimedNumberShortcut scaleToDurationMethod = scaleTo;
constexpr TransformShortcut transformMethod = transform;
constexpr TimedTransformShortcut transformDurationMethod = transform;

}  // namespace

// The plain selector takes the untimed overload and the "duration:" selector the timed one. The
// `*` passes the chosen function through its pointer.
OBJC_EXTENSION_METHOD(CALayer, "moveFrom:", *moveFromMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveFrom:duration:", *moveFromDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveBy:", *moveByMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveBy:duration:", *moveByDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveTo:", *moveToMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveTo:duration:", *moveToDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveXFrom:", *moveXFromMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveXFrom:duration:", *moveXFromDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveXBy:", *moveXByMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveXBy:duration:", *moveXByDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveXTo:", *moveXToMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveXTo:duration:", *moveXToDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveYFrom:", *moveYFromMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveYFrom:duration:", *moveYFromDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveYBy:", *moveYByMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveYBy:duration:", *moveYByDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveYTo:", *moveYToMethod);
OBJC_EXTENSION_METHOD(CALayer, "moveYTo:duration:", *moveYToDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "rotateFrom:", *rotateFromMethod);
OBJC_EXTENSION_METHOD(CALayer, "rotateFrom:duration:", *rotateFromDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "rotateBy:", *rotateByMethod);
OBJC_EXTENSION_METHOD(CALayer, "rotateBy:duration:", *rotateByDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "rotateTo:", *rotateToMethod);
OBJC_EXTENSION_METHOD(CALayer, "rotateTo:duration:", *rotateToDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "boundsFrom:", *boundsFromMethod);
OBJC_EXTENSION_METHOD(CALayer, "boundsFrom:duration:", *boundsFromDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "boundsBy:", *boundsByMethod);
OBJC_EXTENSION_METHOD(CALayer, "boundsBy:duration:", *boundsByDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "boundsTo:", *boundsToMethod);
OBJC_EXTENSION_METHOD(CALayer, "boundsTo:duration:", *boundsToDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "scaleFrom:", *scaleFromMethod);
OBJC_EXTENSION_METHOD(CALayer, "scaleFrom:duration:", *scaleFromDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "scaleBy:", *scaleByMethod);
OBJC_EXTENSION_METHOD(CALayer, "scaleBy:duration:", *scaleByDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "scaleTo:", *scaleToMethod);
OBJC_EXTENSION_METHOD(CALayer, "scaleTo:duration:", *scaleToDurationMethod);
// Functions without overloads are passed by name.
OBJC_EXTENSION_METHOD(CALayer, "fadeIn", fadeIn);
OBJC_EXTENSION_METHOD(CALayer, "fadeInWithduration:", fadeInWithduration);
OBJC_EXTENSION_METHOD(CALayer, "fadeOut", fadeOut);
OBJC_EXTENSION_METHOD(CALayer, "fadeOutWithduration:", fadeOutWithduration);
OBJC_EXTENSION_METHOD(CALayer, "transform:", *transformMethod);
OBJC_EXTENSION_METHOD(CALayer, "transform:duration:", *transformDurationMethod);
OBJC_EXTENSION_METHOD(CALayer, "identify", identify);
OBJC_EXTENSION_METHOD(CALayer, "identifyWithDuration:", identifyWithDuration);
OBJC_EXTENSION_METHOD(CALayer, "shakeX", shakeX);
OBJC_EXTENSION_METHOD(CALayer, "shakeY", shakeY);
OBJC_EXTENSION_METHOD(CALayer, "scalePrompt", scalePrompt);
OBJC_EXTENSION_METHOD(CALayer, "scalePromptFrom:", scalePromptFrom);
OBJC_EXTENSION_METHOD(CALayer, "fallPrompt", fallPrompt);
OBJC_EXTENSION_METHOD(CALayer, "trembling", trembling);
OBJC_EXTENSION_METHOD(CALayer, "rotationLoadding:", rotationLoadding);
OBJC_EXTENSION_METHOD(CALayer, "downLoadLoadding:duration:", downLoadLoadding);
OBJC_EXTENSION_METHOD(CALayer, "loaddingWithImages:duration:", loaddingWithImages);
OBJC_EXTENSION_METHOD(CALayer, "fadeInoutLoadingWith:", fadeInoutLoadingWith);
OBJC_EXTENSION_METHOD(CALayer, "stopLoadding", stopLoadding);

}  // namespace CALayerZRAnimation
