#pragma once

// ZRAnimation: configured basic animations of a layer's key paths, built by class methods and
// added nowhere (CALayer(ZRAnimation) adds them). Every one starts from `bAFrom`: an
// ease-in-ease-out animation that stays on the layer when done and keeps showing its end state.
//
// Values are boxed as layers hold them: points, rectangles and transforms as NSValue, numbers as
// NSNumber (doubles, except the fades' integer 0 and 1).

#include "ZRKit/ZRKitExport.h"
#include "platform/foundation/NSRange.h"
#include "platform/quartz/CABasicAnimation.h"
#include "platform/quartz/CATransform3D.h"

// The key path an animation category animates (ZRKeyPathByCategory).
enum ZRAnimationCategory : NSUInteger {
    ZRAnimationCategoryRotation = 0,   // "transform.rotation"
    ZRAnimationCategoryPosition = 1,   // "position"
    ZRAnimationCategoryPositionX = 2,  // "position.x"
    ZRAnimationCategoryPositionY = 3,  // "position.y"
    ZRAnimationCategoryBounds = 4,     // "bounds"
    ZRAnimationCategoryScale = 5,      // "transform.scale"
    ZRAnimationCategoryOpacity = 6,    // "opacity"
    ZRAnimationCategoryTransform = 7,  // "transform", as is every larger value
};

// The key under which a layer runs its one loading animation.
ZRKIT_API extern const NSString kZRAnimationKeyLoading;

ZRKIT_API NSString ZRKeyPathByCategory(ZRAnimationCategory category);

class ZRKIT_API ZRAnimation : public NSObject {
    OBJC_CLASS(ZRAnimation, NSObject)
public:
    // The duration of the layer shortcuts that take none.
    static constexpr double defaultDuration = 0.35;

    // A basic animation of the category's key path: not removed on completion, filling forwards,
    // ease-in-ease-out, with no from, by or to value.
    static Ref<CABasicAnimation> bAFrom(ZRAnimationCategory category);

    static Ref<CABasicAnimation> bAMoveFrom(CGPoint point);
    static Ref<CABasicAnimation> bAMoveBy(CGPoint point);
    static Ref<CABasicAnimation> bAMoveTo(CGPoint point);
    static Ref<CABasicAnimation> bAMoveXFrom(double x);
    static Ref<CABasicAnimation> bAMoveXBy(double x);
    static Ref<CABasicAnimation> bAMoveXTo(double x);
    static Ref<CABasicAnimation> bAMoveYFrom(double y);
    static Ref<CABasicAnimation> bAMoveYBy(double y);
    static Ref<CABasicAnimation> bAMoveYTo(double y);
    // Angles in radians.
    static Ref<CABasicAnimation> bARotateFrom(double angle);
    static Ref<CABasicAnimation> bARotateBy(double angle);
    static Ref<CABasicAnimation> bARotateTo(double angle);
    static Ref<CABasicAnimation> bABoundsFrom(CGRect bounds);
    static Ref<CABasicAnimation> bABoundsBy(CGRect bounds);
    static Ref<CABasicAnimation> bABoundsTo(CGRect bounds);
    static Ref<CABasicAnimation> bAScaleFrom(double scale);
    static Ref<CABasicAnimation> bAScaleBy(double scale);
    static Ref<CABasicAnimation> bAScaleTo(double scale);
    // Opacity to 1 and to 0.
    static Ref<CABasicAnimation> fadeIn();
    static Ref<CABasicAnimation> fadeOut();
    static Ref<CABasicAnimation> transform(const CATransform3D& transform);
    // The transform back to the identity.
    static Ref<CABasicAnimation> identify();

    // Sets all three values of `animation`, nil ones included, and answers it.
    static Ref<CABasicAnimation> _ba(CABasicAnimation* animation, Ref<NSObject> from, Ref<NSObject> by,
                                     Ref<NSObject> to);
};
