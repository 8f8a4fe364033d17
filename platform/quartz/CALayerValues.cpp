/*
 * Translates between animatable key-path names and one layer's values in boxed form. keyPathNamed
 * turns a name into a CALayerKeyPath, and kindOf says which box that path uses. value boxes the
 * current field, and setValue unboxes a value into it. The "transform.rotation" and
 * "transform.scale" paths work on the transform through its decomposed components and recompose it
 * on write. Values arrive as plain NSObject pointers, so each reader checks the class first.
 */
#include "platform/quartz/CALayerValues.h"

#include <array>
#include <utility>

#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartz/CATransformComponents.h"

namespace {

// The set of animatable names. "transform.rotation" and "transform.rotation.z" both resolve to
// TransformRotation, so the two names animate the same value.
const std::array<std::pair<const char*, CALayerKeyPath>, 15> kKeyPaths{{
    {"position", CALayerKeyPath::Position},
    {"position.x", CALayerKeyPath::PositionX},
    {"position.y", CALayerKeyPath::PositionY},
    {"bounds", CALayerKeyPath::Bounds},
    {"anchorPoint", CALayerKeyPath::AnchorPoint},
    {"opacity", CALayerKeyPath::Opacity},
    {"transform", CALayerKeyPath::Transform},
    {"transform.rotation", CALayerKeyPath::TransformRotation},
    {"transform.rotation.z", CALayerKeyPath::TransformRotation},
    {"transform.scale", CALayerKeyPath::TransformScale},
    {"contents", CALayerKeyPath::Contents},
    {"cornerRadius", CALayerKeyPath::CornerRadius},
    {"borderWidth", CALayerKeyPath::BorderWidth},
    {"backgroundColor", CALayerKeyPath::BackgroundColor},
    {"borderColor", CALayerKeyPath::BorderColor},
}};

// Nothing for null or any non-NSNumber. This lets setValue fall back to the current value.
std::optional<double> numberIn(const NSObject* value) {
    if (!value || !value->isKindOfClass(NSNumber::staticClass())) return std::nullopt;
    return static_cast<const NSNumber*>(value)->doubleValue();
}

// Nothing unless the value is an NSValue that holds a T. An NSValue with a point given for
// "bounds" is therefore ignored, not misread.
template <class T>
std::optional<T> boxedIn(const NSObject* value) {
    if (!value || !value->isKindOfClass(NSValue::staticClass())) return std::nullopt;
    const auto* boxed = static_cast<const NSValue*>(value);
    if (!boxed->holds<T>()) return std::nullopt;
    return boxed->get<T>();
}

// Null both for a null value and for an object that is not a CGColor. setValue has to test
// `!value` on its own to tell these apart.
Ref<CGColor> colorIn(const NSObject* value) {
    if (!value || !value->isKindOfClass(CGColor::staticClass())) return nullptr;
    return Ref<CGColor>(const_cast<CGColor*>(static_cast<const CGColor*>(value)));
}

// A transform that cannot be decomposed yields default-constructed components, so the rotation and
// scale paths still get numbers.
CATransformComponents componentsOf(const CATransform3D& t) {
    return CATransformComponents::decompose(t).value_or(CATransformComponents{});
}

}  // namespace

// Linear scan with exact comparison: "transform.rotation.z" finds its entry, while "Opacity" or
// "transform.rotation.x" finds none and is not animatable.
std::optional<CALayerKeyPath> CALayerValues::keyPathNamed(const NSString& name) {
    for (const auto& [text, keyPath] : kKeyPaths) {
        if (name == NSString(text)) return keyPath;
    }
    return std::nullopt;
}

// Only Position and AnchorPoint are points, Bounds a rectangle, Transform a transform, Contents an
// object, and the two colours colours. Every other path, including PositionX and the transform
// components, is a number.
CAValueKind CALayerValues::kindOf(CALayerKeyPath keyPath) {
    switch (keyPath) {
        case CALayerKeyPath::Position:
        case CALayerKeyPath::AnchorPoint: return CAValueKind::Point;
        case CALayerKeyPath::Bounds: return CAValueKind::Rect;
        case CALayerKeyPath::Transform: return CAValueKind::Transform;
        case CALayerKeyPath::Contents: return CAValueKind::Object;
        case CALayerKeyPath::BackgroundColor:
        case CALayerKeyPath::BorderColor: return CAValueKind::Color;
        default: return CAValueKind::Number;
    }
}

Ref<NSObject> CALayerValues::value(CALayerKeyPath keyPath) const {
    switch (keyPath) {
        case CALayerKeyPath::Position: return NSValue::valueWithPoint(position);
        case CALayerKeyPath::PositionX: return NSNumber::numberWithDouble(position.x);
        case CALayerKeyPath::PositionY: return NSNumber::numberWithDouble(position.y);
        case CALayerKeyPath::Bounds: return NSValue::valueWithRect(bounds);
        case CALayerKeyPath::AnchorPoint: return NSValue::valueWithPoint(anchorPoint);
        case CALayerKeyPath::Opacity: return NSNumber::numberWithDouble(opacity);
        case CALayerKeyPath::Transform: return NSValue::valueWith(transform);
        // The rotation component of the decomposed transform, boxed as a number.
        case CALayerKeyPath::TransformRotation: return NSNumber::numberWithDouble(componentsOf(transform).rotation);
        // Mean of the three scale factors. For scales 2, 2 and 1 this is 5/3, about 1.667.
        case CALayerKeyPath::TransformScale: {
            const CATransformComponents c = componentsOf(transform);
            return NSNumber::numberWithDouble((c.scaleX + c.scaleY + c.scaleZ) / 3);
        }
        case CALayerKeyPath::Contents: return contents;
        case CALayerKeyPath::CornerRadius: return NSNumber::numberWithDouble(cornerRadius);
        case CALayerKeyPath::BorderWidth: return NSNumber::numberWithDouble(borderWidth);
        case CALayerKeyPath::BackgroundColor: return backgroundColor;
        case CALayerKeyPath::BorderColor: return borderColor;
    }
    // Reached only for a value outside the listed cases.
    return nullptr;
}

// Each case keeps the current field when the value has the wrong box. numberIn is computed once up
// front and used by the number cases.
void CALayerValues::setValue(CALayerKeyPath keyPath, const NSObject* value) {
    const std::optional<double> number = numberIn(value);
    switch (keyPath) {
        case CALayerKeyPath::Position: position = boxedIn<CGPoint>(value).value_or(position); break;
        case CALayerKeyPath::PositionX: position.x = number.value_or(position.x); break;
        case CALayerKeyPath::PositionY: position.y = number.value_or(position.y); break;
        case CALayerKeyPath::Bounds: bounds = boxedIn<CGRect>(value).value_or(bounds); break;
        case CALayerKeyPath::AnchorPoint: anchorPoint = boxedIn<CGPoint>(value).value_or(anchorPoint); break;
        case CALayerKeyPath::Opacity: opacity = number.value_or(opacity); break;
        case CALayerKeyPath::Transform: transform = boxedIn<CATransform3D>(value).value_or(transform); break;
        // A number replaces the rotation, or sets all three scale factors to it. Setting
        // "transform.scale" to 2 on scales 2, 2, 1 gives 2, 2, 2. The transform is then rebuilt
        // from the components.
        case CALayerKeyPath::TransformRotation:
        case CALayerKeyPath::TransformScale: {
            if (!number) break;
            CATransformComponents c = componentsOf(transform);
            if (keyPath == CALayerKeyPath::TransformRotation) {
                c.rotation = *number;
            } else {
                c.scaleX = c.scaleY = c.scaleZ = *number;
            }
            transform = c.compose();
            break;
        }
        // Any object, and nil, is stored as it stands. Contents has no box to check.
        case CALayerKeyPath::Contents: contents = Ref<NSObject>(const_cast<NSObject*>(value)); break;
        case CALayerKeyPath::CornerRadius: cornerRadius = number.value_or(cornerRadius); break;
        case CALayerKeyPath::BorderWidth: borderWidth = number.value_or(borderWidth); break;
        // Nil clears the colour and a CGColor replaces it. Any other object leaves the colour
        // unchanged.
        case CALayerKeyPath::BackgroundColor:
            if (!value || colorIn(value)) backgroundColor = colorIn(value);
            break;
        case CALayerKeyPath::BorderColor:
            if (!value || colorIn(value)) borderColor = colorIn(value);
            break;
    }
}
