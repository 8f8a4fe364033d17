#pragma once

// CALayer(ZRAnimation): one-line animations of a layer, attention effects and loading animations.
//
// The shortcuts build the ZRAnimation of the same meaning, give it the duration (0.35 s when none
// is given) and add it without a key: it stays on the layer showing its end state, while the
// layer's model values do not change.
//
// A layer runs at most one loading animation, under kZRAnimationKeyLoading: `trembling` and the
// four loading animations start only when none runs (a second start is ignored) and repeat until
// `stopLoadding`.
//
// Every function is also installed as the method of CALayer with the selector of its name
// ("moveTo:", "moveTo:duration:", "fadeInWithduration:", "stopLoadding", ...).

#include <vector>

#include "ZRKit/ZRKitExport.h"
#include "platform/quartz/CALayer.h"
#include "platform/quartz/CATransform3D.h"

namespace CALayerZRAnimation {

// ---- shortcuts, with the default duration and with one ----
ZRKIT_API void moveFrom(CALayer* self, CGPoint point);
ZRKIT_API void moveFrom(CALayer* self, CGPoint point, double duration);
ZRKIT_API void moveBy(CALayer* self, CGPoint point);
ZRKIT_API void moveBy(CALayer* self, CGPoint point, double duration);
ZRKIT_API void moveTo(CALayer* self, CGPoint point);
ZRKIT_API void moveTo(CALayer* self, CGPoint point, double duration);
ZRKIT_API void moveXFrom(CALayer* self, double x);
ZRKIT_API void moveXFrom(CALayer* self, double x, double duration);
ZRKIT_API void moveXBy(CALayer* self, double x);
ZRKIT_API void moveXBy(CALayer* self, double x, double duration);
ZRKIT_API void moveXTo(CALayer* self, double x);
ZRKIT_API void moveXTo(CALayer* self, double x, double duration);
ZRKIT_API void moveYFrom(CALayer* self, double y);
ZRKIT_API void moveYFrom(CALayer* self, double y, double duration);
ZRKIT_API void moveYBy(CALayer* self, double y);
ZRKIT_API void moveYBy(CALayer* self, double y, double duration);
ZRKIT_API void moveYTo(CALayer* self, double y);
ZRKIT_API void moveYTo(CALayer* self, double y, double duration);
// Angles in radians.
ZRKIT_API void rotateFrom(CALayer* self, double angle);
ZRKIT_API void rotateFrom(CALayer* self, double angle, double duration);
ZRKIT_API void rotateBy(CALayer* self, double angle);
ZRKIT_API void rotateBy(CALayer* self, double angle, double duration);
ZRKIT_API void rotateTo(CALayer* self, double angle);
ZRKIT_API void rotateTo(CALayer* self, double angle, double duration);
ZRKIT_API void boundsFrom(CALayer* self, CGRect bounds);
ZRKIT_API void boundsFrom(CALayer* self, CGRect bounds, double duration);
ZRKIT_API void boundsBy(CALayer* self, CGRect bounds);
ZRKIT_API void boundsBy(CALayer* self, CGRect bounds, double duration);
ZRKIT_API void boundsTo(CALayer* self, CGRect bounds);
ZRKIT_API void boundsTo(CALayer* self, CGRect bounds, double duration);
ZRKIT_API void scaleFrom(CALayer* self, double scale);
ZRKIT_API void scaleFrom(CALayer* self, double scale, double duration);
ZRKIT_API void scaleBy(CALayer* self, double scale);
ZRKIT_API void scaleBy(CALayer* self, double scale, double duration);
ZRKIT_API void scaleTo(CALayer* self, double scale);
ZRKIT_API void scaleTo(CALayer* self, double scale, double duration);
ZRKIT_API void fadeIn(CALayer* self);
ZRKIT_API void fadeInWithduration(CALayer* self, double duration);
ZRKIT_API void fadeOut(CALayer* self);
ZRKIT_API void fadeOutWithduration(CALayer* self, double duration);
ZRKIT_API void transform(CALayer* self, const CATransform3D& transform);
ZRKIT_API void transform(CALayer* self, const CATransform3D& transform, double duration);
ZRKIT_API void identify(CALayer* self);
ZRKIT_API void identifyWithDuration(CALayer* self, double duration);

// ---- attention effects, added without a key ----
// The position's x (or y), then 10 points less, back, 10 points more and back, twice in 0.25 s each.
ZRKIT_API void shakeX(CALayer* self);
ZRKIT_API void shakeY(CALayer* self);
// A spring on the scale from `scale` (0.5 for scalePrompt) to the model's, in 0.5 s.
ZRKIT_API void scalePrompt(CALayer* self);
ZRKIT_API void scalePromptFrom(CALayer* self, double scale);
// A spring on the position's y from a third of the height above, in 1 s.
ZRKIT_API void fallPrompt(CALayer* self);

// ---- loading animations, under kZRAnimationKeyLoading ----
// An endless rotation of ±3.6° about the model's, 0.35 s per swing.
ZRKIT_API void trembling(CALayer* self);
// One clockwise turn per `duration`.
ZRKIT_API void rotationLoadding(CALayer* self, double duration);
// Fading out while moving `distance` along y, once per `duration`.
ZRKIT_API void downLoadLoadding(CALayer* self, double distance, double duration);
// The images in turn as the layer's contents, one cycle per `duration`.
ZRKIT_API void loaddingWithImages(CALayer* self, const std::vector<Ref<NSObject>>& images, double duration);
// Fading out and in again, each way in `duration`.
ZRKIT_API void fadeInoutLoadingWith(CALayer* self, double duration);
// Removes the loading animation, if one runs.
ZRKIT_API void stopLoadding(CALayer* self);

}  // namespace CALayerZRAnimation
