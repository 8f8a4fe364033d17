#pragma once

// A plain layer: a rectangle with model values (geometry, background, border, corner radius,
// opacity, contents) and sublayers. The layer only keeps values; CARenderer draws a layer tree.
// Every value is a declared property, readable and settable by key through the runtime, so
// animations and interface files reach them by name.
//
// Geometry: `bounds` is the layer's own rectangle, `position` is where its anchor point sits in
// the superlayer, `anchorPoint` is in unit coordinates of the bounds (0.5, 0.5: the centre), and
// `frame` is derived from the three.
//
// `transform` applies about the anchor point; `mask` is a layer, placed in this layer's bounds
// coordinates, whose alpha masks this layer and everything in it.
//
// Animations: added animations (copies of them) run on the media clock and are evaluated when
// the layer is drawn or its presentation values are read; they never change the model values.
// A change of an animatable value (see CALayerValues) of a layer that has been drawn animates
// implicitly for 0.25 s from what was shown, unless the layer's delegate answers
// actionForLayer:forKey: (a view does so for its backing layer, with nil: no animation) or a
// CATransaction disables actions.
//
// Changes: any change of a value, of the tree or of the animations is reported to the change
// handler of the layer and of each superlayer (and of the layer a mask masks); the view a layer
// backs uses this to have its window redrawn.

#include <functional>
#include <utility>
#include <vector>

#include "platform/foundation/NSString.h"
#include "platform/graphics/CGColor.h"
#include "platform/graphics/CGContext.h"
#include "platform/foundation/CGGeometry.h"
#include "platform/quartz/CAAnimation.h"
#include "platform/quartz/CALayerValues.h"
#include "platform/quartz/CATransform3D.h"
#include "platform/quartz/CATransition.h"
#include "platform/runtime/NSObject.h"

// Values of contentsGravity.
PLATFORM_API extern const NSString kCAGravityCenter;
PLATFORM_API extern const NSString kCAGravityTop;
PLATFORM_API extern const NSString kCAGravityBottom;
PLATFORM_API extern const NSString kCAGravityLeft;
PLATFORM_API extern const NSString kCAGravityRight;
PLATFORM_API extern const NSString kCAGravityTopLeft;
PLATFORM_API extern const NSString kCAGravityTopRight;
PLATFORM_API extern const NSString kCAGravityBottomLeft;
PLATFORM_API extern const NSString kCAGravityBottomRight;
PLATFORM_API extern const NSString kCAGravityResize;
PLATFORM_API extern const NSString kCAGravityResizeAspect;
PLATFORM_API extern const NSString kCAGravityResizeAspectFill;

class PLATFORM_API CALayer : public NSObject {
    OBJC_CLASS(CALayer, NSObject)
public:
    CALayer();
    ~CALayer() override;
    static Ref<CALayer> layer() { return make<CALayer>(); }

    // ---- geometry ----
    OBJC_METHOD(CGRect, frame, "frame")
    OBJC_METHOD(void, setFrame, "setFrame:", CGRect)
    OBJC_PROPERTY_CUSTOM_SETTER(CGRect, bounds, setBounds)
    OBJC_PROPERTY_CUSTOM_SETTER(CGPoint, position, setPosition)
    OBJC_PROPERTY_CUSTOM_SETTER(CGPoint, anchorPoint, setAnchorPoint)
    OBJC_PROPERTY_CUSTOM_SETTER(CATransform3D, transform, setTransform)
    OBJC_METHOD(bool, isGeometryFlipped, "isGeometryFlipped")
    OBJC_METHOD(void, setGeometryFlipped, "setGeometryFlipped:", bool)

    // ---- appearance ----
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<CGColor>, backgroundColor, setBackgroundColor)
    OBJC_PROPERTY_CUSTOM_SETTER(CGFloat, cornerRadius, setCornerRadius)
    OBJC_PROPERTY_CUSTOM_SETTER(CGFloat, borderWidth, setBorderWidth)
    // Opaque black until set.
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<CGColor>, borderColor, setBorderColor)
    OBJC_PROPERTY_CUSTOM_SETTER(float, opacity, setOpacity)
    OBJC_METHOD(bool, isHidden, "isHidden")
    OBJC_METHOD(void, setHidden, "setHidden:", bool)
    OBJC_PROPERTY_CUSTOM_SETTER(bool, masksToBounds, setMasksToBounds)

    // ---- contents: an image drawn in the bounds by the gravity, at contentsScale pixels per point ----
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<NSObject>, contents, setContents)
    OBJC_PROPERTY_CUSTOM_SETTER(NSString, contentsGravity, setContentsGravity)
    OBJC_PROPERTY_CUSTOM_SETTER(CGFloat, contentsScale, setContentsScale)
    OBJC_PROPERTY(bool, needsDisplayOnBoundsChange, setNeedsDisplayOnBoundsChange)
    // A layer whose alpha masks this one; it belongs to no superlayer.
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<CALayer>, mask, setMask)
    // The object that draws the layer's content: the view for a layer that backs one. Weak.
    OBJC_PROPERTY(Weak<NSObject>, delegate, setDelegate)

    // ---- the layer tree ----
    const std::vector<Ref<CALayer>>& sublayers() const { return sublayers_; }
    Ref<CALayer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(CALayer* layer);
    void insertSublayer(CALayer* layer, std::size_t index);
    void removeFromSuperlayer();

    // ---- animations ----
    // Adds a copy of `animation` under `key` (empty: no key; a transition then goes under
    // kCATransition), replacing the animation under that key. A begin time of 0 becomes now.
    OBJC_METHOD(void, addAnimation, "addAnimation:forKey:", CAAnimation*, const NSString&)
    // The layer's copy under the key; nil when there is none or it has been removed on completion.
    OBJC_METHOD(Ref<CAAnimation>, animationForKey, "animationForKey:", const NSString&)
    OBJC_METHOD(void, removeAnimationForKey, "removeAnimationForKey:", const NSString&)
    OBJC_METHOD(void, removeAllAnimations, "removeAllAnimations")
    // The keys of the animations added with one, in the order added.
    std::vector<NSString> animationKeys();
    // The action run when the animatable value `key` changes: the delegate's answer to
    // actionForLayer:forKey: when it has that method, else a basic animation of the key path.
    OBJC_METHOD(Ref<CAAnimation>, actionForKey, "actionForKey:", const NSString&)

    // ---- what is shown ----
    CALayerValues modelValues() const;
    // The model values with the animations applied at `mediaTime` (CACurrentMediaTime()).
    // Animations that are removed on completion and have finished by then are dropped.
    CALayerValues presentationValues(double mediaTime);
    CALayerValues presentationValues() { return presentationValues(CACurrentMediaTime()); }
    // The shown value of an animatable key path now; nil for a path that is not animatable.
    Ref<NSObject> presentationValueForKeyPath(const NSString& keyPath);
    // Whether an animation is running or waiting for its begin time (frames are needed).
    bool hasRunningAnimations(double mediaTime);
    // The transition shown at `mediaTime` and how far it is (0…1); nil when none is.
    std::pair<Ref<CATransition>, double> transitionAt(double mediaTime);

    // The renderer's note that the layer was drawn into `frame` with `boundsToPixels` mapping
    // its bounds: the old rendering of a transition added later, and where implicit animations
    // start from.
    void noteRendered(CGContext* frame, const CGAffineTransform& boundsToPixels);
    bool hasBeenRendered() const { return rendered_; }

    // ---- drawing ----
    // Draws the layer's own content (after its contents image, before its sublayers) in its
    // bounds coordinates. CALayer's draws nothing; shape and gradient layers draw theirs.
    OBJC_METHOD(void, drawInContext, "drawInContext:", CGContext*)

    // ---- redrawing ----
    OBJC_METHOD(void, setNeedsDisplay, "setNeedsDisplay")
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // Called after any change of this layer or a layer below it.
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

protected:
    // Reports a change to the handlers of this layer and its superlayers.
    void didChange();

private:
    // Runs `store`, which changes the model value at `keyPath`, and adds the implicit animation.
    template <class Store>
    void changeAnimatable(const char* keyPath, Store store);
    void removeFinishedAnimations(double mediaTime);

    bool geometryFlipped_ = false;
    bool hidden_ = false;
    bool needsDisplay_ = false;
    std::vector<Ref<CALayer>> sublayers_;
    Weak<CALayer> superlayer_;
    Weak<CALayer> maskedLayer_;
    std::function<void()> changeHandler_;
    std::vector<std::pair<NSString, Ref<CAAnimation>>> animations_;
    bool rendered_ = false;
    Weak<CGContext> renderedFrame_;
    CGAffineTransform renderedBoundsToPixels_;
};
