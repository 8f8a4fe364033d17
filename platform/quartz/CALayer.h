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
// Changes: any change of a value or of the tree is reported to the change handler of the layer
// and of each superlayer; the view a layer backs uses this to have its window redrawn.

#include <functional>
#include <vector>

#include "platform/foundation/NSString.h"
#include "platform/graphics/CGColor.h"
#include "platform/graphics/CGGeometry.h"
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
    ZR_CLASS(CALayer, NSObject)
public:
    CALayer();
    ~CALayer() override;
    static Ref<CALayer> layer() { return make<CALayer>(); }

    // ---- geometry ----
    ZR_METHOD(CGRect, frame, "frame")
    ZR_METHOD(void, setFrame, "setFrame:", CGRect)
    ZR_PROPERTY_CUSTOM_SETTER(CGRect, bounds, setBounds)
    ZR_PROPERTY_CUSTOM_SETTER(CGPoint, position, setPosition)
    ZR_PROPERTY_CUSTOM_SETTER(CGPoint, anchorPoint, setAnchorPoint)
    ZR_METHOD(bool, isGeometryFlipped, "isGeometryFlipped")
    ZR_METHOD(void, setGeometryFlipped, "setGeometryFlipped:", bool)

    // ---- appearance ----
    ZR_PROPERTY_CUSTOM_SETTER(Ref<CGColor>, backgroundColor, setBackgroundColor)
    ZR_PROPERTY_CUSTOM_SETTER(CGFloat, cornerRadius, setCornerRadius)
    ZR_PROPERTY_CUSTOM_SETTER(CGFloat, borderWidth, setBorderWidth)
    // Opaque black until set.
    ZR_PROPERTY_CUSTOM_SETTER(Ref<CGColor>, borderColor, setBorderColor)
    ZR_PROPERTY_CUSTOM_SETTER(float, opacity, setOpacity)
    ZR_METHOD(bool, isHidden, "isHidden")
    ZR_METHOD(void, setHidden, "setHidden:", bool)
    ZR_PROPERTY_CUSTOM_SETTER(bool, masksToBounds, setMasksToBounds)

    // ---- contents: an image drawn in the bounds by the gravity, at contentsScale pixels per point ----
    ZR_PROPERTY_CUSTOM_SETTER(Ref<NSObject>, contents, setContents)
    ZR_PROPERTY_CUSTOM_SETTER(NSString, contentsGravity, setContentsGravity)
    ZR_PROPERTY_CUSTOM_SETTER(CGFloat, contentsScale, setContentsScale)
    ZR_PROPERTY(bool, needsDisplayOnBoundsChange, setNeedsDisplayOnBoundsChange)
    // The object that draws the layer's content: the view for a layer that backs one. Weak.
    ZR_PROPERTY(Weak<NSObject>, delegate, setDelegate)

    // ---- the layer tree ----
    const std::vector<Ref<CALayer>>& sublayers() const { return sublayers_; }
    Ref<CALayer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(CALayer* layer);
    void insertSublayer(CALayer* layer, std::size_t index);
    void removeFromSuperlayer();

    // ---- redrawing ----
    ZR_METHOD(void, setNeedsDisplay, "setNeedsDisplay")
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // Called after any change of this layer or a layer below it.
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

protected:
    // Reports a change to the handlers of this layer and its superlayers.
    void didChange();

private:
    bool geometryFlipped_ = false;
    bool hidden_ = false;
    bool needsDisplay_ = false;
    std::vector<Ref<CALayer>> sublayers_;
    Weak<CALayer> superlayer_;
    std::function<void()> changeHandler_;
};
