#pragma once

// The values of a layer that animations change, by key path. A layer's model values are copied
// into one of these, each running animation writes what it shows at the time, and the renderer
// draws the result: the presentation. Values travel boxed, as animations hold them: numbers as
// NSNumber, points, rectangles and transforms as NSValue, colours as CGColor, contents as the
// object itself.

#include <optional>

#include "platform/foundation/NSString.h"
#include "platform/graphics/CGColor.h"
#include "platform/quartz/CATransform3D.h"

enum class CAValueKind { Number, Point, Rect, Transform, Color, Object };

enum class CALayerKeyPath {
    Position,
    PositionX,
    PositionY,
    Bounds,
    AnchorPoint,
    Opacity,
    Transform,
    TransformRotation,  // "transform.rotation" and "transform.rotation.z"
    TransformScale,     // the mean of the three scale factors; setting it scales all three
    Contents,
    CornerRadius,
    BorderWidth,
    BackgroundColor,
    BorderColor,
};

struct PLATFORM_API CALayerValues {
    CGPoint position;
    CGRect bounds;
    CGPoint anchorPoint{0.5, 0.5};
    double opacity = 1;
    CATransform3D transform;
    Ref<NSObject> contents;
    CGFloat cornerRadius = 0;
    CGFloat borderWidth = 0;
    Ref<CGColor> backgroundColor;
    Ref<CGColor> borderColor;

    // The key path of that name; nothing for a path that is not animatable.
    static std::optional<CALayerKeyPath> keyPathNamed(const NSString& name);
    static CAValueKind kindOf(CALayerKeyPath keyPath);

    Ref<NSObject> value(CALayerKeyPath keyPath) const;
    // A value of another type than the key path holds (a number for "position") changes nothing.
    void setValue(CALayerKeyPath keyPath, const NSObject* value);
};
