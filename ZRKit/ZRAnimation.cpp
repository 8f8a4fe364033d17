/*
 * Builds the class's basic animations. Each public maker names a category, whose key path comes
 * from ZRKeyPathByCategory, and gets a preset animation from bAFrom. It then has _ba fill exactly
 * one of the from, by and to values with its boxed argument and set the other two to nil. The
 * fades and the transform makers call _ba directly with an integer or transform value in the to
 * slot.
 */
#include "ZRKit/ZRAnimation.h"

#include "ZRKit/CAAnimation+ZRAnimation.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSValue.h"

const NSString kZRAnimationKeyLoading = "com.tarvix.ZRAnimation.key.loadding";

// Only 0 to 6 have their own key path; ZRAnimationCategoryTransform (7) and every larger value
// fall to the default and animate the whole transform.
NSString ZRKeyPathByCategory(ZRAnimationCategory category) {
    switch (category) {
    case ZRAnimationCategoryRotation: return "transform.rotation";
    case ZRAnimationCategoryPosition: return "position";
    case ZRAnimationCategoryPositionX: return "position.x";
    case ZRAnimationCategoryPositionY: return "position.y";
    case ZRAnimationCategoryBounds: return "bounds";
    case ZRAnimationCategoryScale: return "transform.scale";
    case ZRAnimationCategoryOpacity: return "opacity";
    default: return "transform";
    }
}

OBJC_CLASS_IMPLEMENTATION(ZRAnimation);

namespace {

// Overloads choose the box by argument type: a double becomes an NSNumber, while points and
// rectangles become NSValue, matching how the layer stores each key path's value.
Ref<NSObject> boxed(double value) { return NSNumber::numberWithDouble(value); }
Ref<NSObject> boxed(CGPoint value) { return NSValue::valueWith(value); }
Ref<NSObject> boxed(CGRect value) { return NSValue::valueWith(value); }

// Which of the three animation values the single boxed argument goes into.
enum class Role { from, by, to };

// An animation of the category with `value` as its from, by or to value.
template <class T>
Ref<CABasicAnimation> animationWith(ZRAnimationCategory category, Role role, const T& value) {
    // The argument is boxed once and passed only in the slot its role names, with nil in the other
    // two. For example, bAMoveXBy(10) gives an animation of "position.x" whose by value is 10 and
    // whose from and to values are nil.
    Ref<NSObject> box = boxed(value);
    return ZRAnimation::_ba(ZRAnimation::bAFrom(category), role == Role::from ? box : nullptr,
                            role == Role::by ? box : nullptr, role == Role::to ? box : nullptr);
}

}  // namespace

Ref<CABasicAnimation> ZRAnimation::bAFrom(ZRAnimationCategory category) {
    Ref<CABasicAnimation> animation = CABasicAnimation::animationWithKeyPath(ZRKeyPathByCategory(category));
    // The flag is set through the CAAnimation extension here, so every animation made by any maker
    // in this file carries it.
    CAAnimationZRAnimation::setIsResumeWhenCompletion(animation, false);
    animation->setTimingFunction(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut));
    return animation;
}

Ref<CABasicAnimation> ZRAnimation::bAMoveFrom(CGPoint p) { return animationWith(ZRAnimationCategoryPosition, Role::from, p); }
Ref<CABasicAnimation> ZRAnimation::bAMoveBy(CGPoint p) { return animationWith(ZRAnimationCategoryPosition, Role::by, p); }
Ref<CABasicAnimation> ZRAnimation::bAMoveTo(CGPoint p) { return animationWith(ZRAnimationCategoryPosition, Role::to, p); }
Ref<CABasicAnimation> ZRAnimation::bAMoveXFrom(double x) { return animationWith(ZRAnimationCategoryPositionX, Role::from, x); }
Ref<CABasicAnimation> ZRAnimation::bAMoveXBy(double x) { return animationWith(ZRAnimationCategoryPositionX, Role::by, x); }
Ref<CABasicAnimation> ZRAnimation::bAMoveXTo(double x) { return animationWith(ZRAnimationCategoryPositionX, Role::to, x); }
Ref<CABasicAnimation> ZRAnimation::bAMoveYFrom(double y) { return animationWith(ZRAnimationCategoryPositionY, Role::from, y); }
Ref<CABasicAnimation> ZRAnimation::bAMoveYBy(double y) { return animationWith(ZRAnimationCategoryPositionY, Role::by, y); }
Ref<CABasicAnimation> ZRAnimation::bAMoveYTo(double y) { return animationWith(ZRAnimationCategoryPositionY, Role::to, y); }
Ref<CABasicAnimation> ZRAnimation::bARotateFrom(double a) { return animationWith(ZRAnimationCategoryRotation, Role::from, a); }
Ref<CABasicAnimation> ZRAnimation::bARotateBy(double a) { return animationWith(ZRAnimationCategoryRotation, Role::by, a); }
Ref<CABasicAnimation> ZRAnimation::bARotateTo(double a) { return animationWith(ZRAnimationCategoryRotation, Role::to, a); }
Ref<CABasicAnimation> ZRAnimation::bABoundsFrom(CGRect r) { return animationWith(ZRAnimationCategoryBounds, Role::from, r); }
Ref<CABasicAnimation> ZRAnimation::bABoundsBy(CGRect r) { return animationWith(ZRAnimationCategoryBounds, Role::by, r); }
Ref<CABasicAnimation> ZRAnimation::bABoundsTo(CGRect r) { return animationWith(ZRAnimationCategoryBounds, Role::to, r); }
Ref<CABasicAnimation> ZRAnimation::bAScaleFrom(double s) { return animationWith(ZRAnimationCategoryScale, Role::from, s); }
Ref<CABasicAnimation> ZRAnimation::bAScaleBy(double s) { return animationWith(ZRAnimationCategoryScale, Role::by, s); }
Ref<CABasicAnimation> ZRAnimation::bAScaleTo(double s) { return animationWith(ZRAnimationCategoryScale, Role::to, s); }

Ref<CABasicAnimation> ZRAnimation::fadeIn() {
    // Only the to value is set, an integer 1. With from and by nil, Core Animation starts the fade
    // from the layer's current presentation opacity.
    return _ba(bAFrom(ZRAnimationCategoryOpacity), nullptr, nullptr, NSNumber::numberWithInteger(1));
}

Ref<CABasicAnimation> ZRAnimation::fadeOut() {
    return _ba(bAFrom(ZRAnimationCategoryOpacity), nullptr, nullptr, NSNumber::numberWithInteger(0));
}

Ref<CABasicAnimation> ZRAnimation::transform(const CATransform3D& t) {
    // The transform is boxed as an NSValue and animated on the whole "transform" key path.
    return _ba(bAFrom(ZRAnimationCategoryTransform), nullptr, nullptr, NSValue::valueWith(t));
}

Ref<CABasicAnimation> ZRAnimation::identify() { return transform(CATransform3DIdentity); }

Ref<CABasicAnimation> ZRAnimation::_ba(CABasicAnimation* animation, Ref<NSObject> from, Ref<NSObject> by,
                                       Ref<NSObject> to) {
    // All three values are written unconditionally, so a nil argument clears a value the animation
    // already had. The animation is changed in place, and the answer is a new reference to that
    // same object.
    animation->setFromValue(from);
    animation->setByValue(by);
    animation->setToValue(to);
    return Ref<CABasicAnimation>(animation);
}
