/*
 * Keeps a layer's model properties, its sublayer tree, its mask link and its list of animations.
 * Animatable setters go through changeAnimatable, which compares the shown value with the new
 * model value and may add an implicit action. Every change ends in didChange, which notifies this
 * layer and each layer above it. Presentation values start from the model, with each unfinished
 * animation applied in the order it was added.
 */
#include "platform/quartz/CALayer.h"

#include <algorithm>

#include "platform/quartz/CABasicAnimation.h"
#include "platform/quartz/CATransaction.h"

OBJC_CLASS_IMPLEMENTATION(CALayer);
OBJC_MAIN_THREAD_ONLY(CALayer);

const NSString kCAGravityCenter("center");
const NSString kCAGravityTop("top");
const NSString kCAGravityBottom("bottom");
const NSString kCAGravityLeft("left");
const NSString kCAGravityRight("right");
const NSString kCAGravityTopLeft("topLeft");
const NSString kCAGravityTopRight("topRight");
const NSString kCAGravityBottomLeft("bottomLeft");
const NSString kCAGravityBottomRight("bottomRight");
const NSString kCAGravityResize("resize");
const NSString kCAGravityResizeAspect("resizeAspect");
const NSString kCAGravityResizeAspectFill("resizeAspectFill");

// The defaults are a centred anchor, an opaque black border, full opacity, resize gravity and a
// scale of 1.
CALayer::CALayer() {
    _anchorPoint = CGPointMake(0.5, 0.5);
    _borderColor = CGColorCreateSRGB(0, 0, 0, 1);
    _opacity = 1;
    _contentsGravity = kCAGravityResize;
    _contentsScale = 1;
}

CALayer::~CALayer() {
    // Sublayers outlive their superlayer only when someone else holds them; they lose it here.
    for (auto& sub : sublayers_) sub->superlayer_ = nullptr;
}

void CALayer::didChange() {
    // Calls each layer's handler, then moves to its superlayer, or to the layer it masks when it
    // has none, and stops when neither exists. The Ref keeps each layer alive while its handler
    // runs.
    for (Ref<CALayer> l(this); l;) {
        if (l->changeHandler_) l->changeHandler_();
        Ref<CALayer> up = l->superlayer();
        l = up ? up : l->maskedLayer_.lock();
    }
}

namespace {
bool sameValue(const NSObject* a, const NSObject* b) {
    // Identical pointers, or two non-null objects that are isEqual; a single null counts as
    // different.
    return a == b || (a && b && const_cast<NSObject*>(a)->isEqual(const_cast<NSObject*>(b)));
}
}  // namespace

template <class Store>
void CALayer::changeAnimatable(const char* keyPath, Store store) {
    // The optional is dereferenced, so keyPath must be a name that keyPathNamed recognises.
    const CALayerKeyPath path = *CALayerValues::keyPathNamed(keyPath);
    // A layer never drawn has shown nothing to animate from.
    const bool animates = rendered_ && !CATransaction::disableActions();
    // The value is read before store runs, so it is what was on screen, including running
    // animations.
    const Ref<NSObject> shown = animates ? presentationValues().value(path) : nullptr;
    store();
    // Setting a value equal to what is shown adds no animation.
    if (animates && !sameValue(shown, modelValues().value(path))) {
        Ref<CAAnimation> action = actionForKey(keyPath);
        if (action && action->isMemberOfClass(CABasicAnimation::staticClass())) {
            auto* basic = static_cast<CABasicAnimation*>(action.get());
            // An action with no values of its own is given the old shown value as fromValue, so it
            // runs from what was shown to the new model value beneath it.
            if (!basic->fromValue() && !basic->toValue() && !basic->byValue()) basic->setFromValue(shown);
        }
        // Adding under the key path replaces any earlier animation in that slot.
        if (action) addAnimation(action, keyPath);
    }
    didChange();
}

Ref<CAAnimation> CALayer::actionForKeyImpl(const NSString& key) {
    // When the delegate answers, its answer is final: nil, or anything that is not an animation,
    // means no action and no default.
    static const SEL delegateAction = sel_registerName("actionForLayer:forKey:");
    if (Ref<NSObject> owner = delegate(); owner && owner->respondsToSelector(delegateAction)) {
        Ref<NSObject> action = objc::send<Ref<NSObject>>(owner.get(), delegateAction, static_cast<CALayer*>(this), key);
        if (!action || !action->isKindOfClass(CAAnimation::staticClass())) return nullptr;
        return Ref<CAAnimation>(static_cast<CAAnimation*>(action.get()));
    }
    auto animation = CABasicAnimation::animationWithKeyPath(key);
    animation->setDuration(CATransaction::animationDuration());
    animation->setTimingFunction(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionDefault));
    return animation;
}

CGRect CALayer::frameImpl() {
    const CGRect b = bounds();
    const CGPoint p = position();
    const CGPoint a = anchorPoint();
    // Example: bounds 100×50, position (50, 25) and anchor (0.5, 0.5) give an origin of (0, 0).
    return CGRectMake(p.x - a.x * b.size.width, p.y - a.y * b.size.height, b.size.width, b.size.height);
}

void CALayer::setFrameImpl(CGRect frame) {
    // Standardizing turns negative sizes positive. The bounds keep their origin and take the
    // frame's size, then position is placed by the anchor; both changes go through the animatable
    // setters.
    const CGRect f = CGRectStandardize(frame);
    const CGPoint a = anchorPoint();
    setBounds(CGRectMake(bounds().origin.x, bounds().origin.y, f.size.width, f.size.height));
    setPosition(CGPointMake(f.origin.x + a.x * f.size.width, f.origin.y + a.y * f.size.height));
}

void CALayer::setBoundsImpl(const CGRect& bounds) {
    changeAnimatable("bounds", [&] {
        // A redraw is marked only when the size changes and the flag asks for it.
        if (bounds.size != _bounds.size && _needsDisplayOnBoundsChange) needsDisplay_ = true;
        _bounds = bounds;
    });
}

void CALayer::setPositionImpl(const CGPoint& position) {
    changeAnimatable("position", [&] { _position = position; });
}

void CALayer::setAnchorPointImpl(const CGPoint& anchorPoint) {
    changeAnimatable("anchorPoint", [&] { _anchorPoint = anchorPoint; });
}

void CALayer::setTransformImpl(const CATransform3D& transform) {
    changeAnimatable("transform", [&] { _transform = transform; });
}

bool CALayer::isGeometryFlippedImpl() { return geometryFlipped_; }

void CALayer::setGeometryFlippedImpl(bool flipped) {
    geometryFlipped_ = flipped;
    didChange();
}

void CALayer::setBackgroundColorImpl(CGColor* color) {
    changeAnimatable("backgroundColor", [&] { _backgroundColor = color; });
}

void CALayer::setCornerRadiusImpl(CGFloat radius) {
    changeAnimatable("cornerRadius", [&] { _cornerRadius = radius; });
}

void CALayer::setBorderWidthImpl(CGFloat width) {
    changeAnimatable("borderWidth", [&] { _borderWidth = width; });
}

void CALayer::setBorderColorImpl(CGColor* color) {
    changeAnimatable("borderColor", [&] { _borderColor = color; });
}

void CALayer::setOpacityImpl(float opacity) {
    changeAnimatable("opacity", [&] { _opacity = opacity; });
}

bool CALayer::isHiddenImpl() { return hidden_; }

void CALayer::setHiddenImpl(bool hidden) {
    hidden_ = hidden;
    didChange();
}

void CALayer::setMasksToBoundsImpl(bool masks) {
    _masksToBounds = masks;
    didChange();
}

void CALayer::setContentsImpl(NSObject* contents) {
    changeAnimatable("contents", [&] { _contents = contents; });
}

void CALayer::setContentsGravityImpl(const NSString& gravity) {
    _contentsGravity = gravity;
    didChange();
}

void CALayer::setContentsScaleImpl(CGFloat scale) {
    _contentsScale = scale;
    didChange();
}

void CALayer::addSublayer(CALayer* layer) { insertSublayer(layer, sublayers_.size()); }

void CALayer::insertSublayer(CALayer* layer, std::size_t index) {
    if (!layer || layer == this) return;
    // The Ref keeps the layer alive through removeFromSuperlayer, which may drop the only other
    // reference to it.
    Ref<CALayer> keep(layer);
    layer->removeFromSuperlayer();
    // An index past the end appends the layer.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    layer->superlayer_ = this;
    didChange();
}

void CALayer::removeFromSuperlayer() {
    Ref<CALayer> parent = superlayer();
    if (!parent) return;
    // Keeps this layer alive while it is erased from the parent's list.
    Ref<CALayer> keep(this);
    std::erase_if(parent->sublayers_, [this](const Ref<CALayer>& l) { return l.get() == this; });
    superlayer_ = nullptr;
    // The parent is notified because this layer is no longer in its chain.
    parent->didChange();
}

void CALayer::setNeedsDisplayImpl() {
    needsDisplay_ = true;
    didChange();
}

void CALayer::setMaskImpl(CALayer* mask) {
    if (mask == this) return;
    // The old mask loses its link, so its changes stop reaching this layer.
    if (_mask) _mask->maskedLayer_ = nullptr;
    _mask = mask;
    if (mask) mask->maskedLayer_ = this;
    didChange();
}

void CALayer::drawInContextImpl(CGContext*) {}

// ---- animations -----------------------------------------------------------------------------

void CALayer::addAnimationImpl(CAAnimation* animation, const NSString& key) {
    // The layer stores a copy, so later changes to the caller's animation do not affect it. A
    // begin time of 0 becomes the current time.
    if (!animation) return;
    Ref<CAAnimation> added = animation->animationCopy();
    if (added->beginTime() == 0) added->setBeginTime(CACurrentMediaTime());
    NSString slot = key;
    if (added->isKindOfClass(CATransition::staticClass())) {
        if (slot.isEmpty()) slot = kCATransition;
        // A transition captures the last rendered frame, if that frame is still alive, as its old
        // content.
        if (Ref<CGContext> frame = renderedFrame_.lock()) {
            static_cast<CATransition*>(added.get())->captureOldRendering(frame, renderedBoundsToPixels_, _bounds);
        }
    }
    // A non-empty key replaces the earlier entry with that key. Entries with an empty key
    // accumulate and cannot be found or removed by key.
    if (!slot.isEmpty()) std::erase_if(animations_, [&](const auto& entry) { return entry.first == slot; });
    animations_.emplace_back(slot, added);
    didChange();
}

Ref<CAAnimation> CALayer::animationForKeyImpl(const NSString& key) {
    if (key.isEmpty()) return nullptr;
    // Finished removable animations are dropped first, so they are not returned.
    removeFinishedAnimations(CACurrentMediaTime());
    for (const auto& [slot, animation] : animations_) {
        if (slot == key) return animation;
    }
    return nullptr;
}

void CALayer::removeAnimationForKeyImpl(const NSString& key) {
    if (key.isEmpty()) return;
    // didChange runs only if something was removed.
    if (std::erase_if(animations_, [&](const auto& entry) { return entry.first == key; }) > 0) didChange();
}

void CALayer::removeAllAnimationsImpl() {
    if (animations_.empty()) return;
    animations_.clear();
    didChange();
}

std::vector<NSString> CALayer::animationKeys() {
    removeFinishedAnimations(CACurrentMediaTime());
    std::vector<NSString> keys;
    for (const auto& entry : animations_) {
        // Keyless animations are left out.
        if (!entry.first.isEmpty()) keys.push_back(entry.first);
    }
    return keys;
}

void CALayer::removeFinishedAnimations(double mediaTime) {
    // Only animations that are removed on completion go; the others stay so that their fill mode
    // can still apply.
    std::erase_if(animations_, [mediaTime](const auto& entry) {
        return entry.second->isRemovedOnCompletion() && entry.second->isFinishedAt(mediaTime);
    });
}

// ---- what is shown --------------------------------------------------------------------------

CALayerValues CALayer::modelValues() const {
    // A snapshot of the animatable model properties only; hidden, mask and gravity are not part of
    // it.
    CALayerValues v;
    v.position = _position;
    v.bounds = _bounds;
    v.anchorPoint = _anchorPoint;
    v.opacity = _opacity;
    v.transform = _transform;
    v.contents = _contents;
    v.cornerRadius = _cornerRadius;
    v.borderWidth = _borderWidth;
    v.backgroundColor = _backgroundColor;
    v.borderColor = _borderColor;
    return v;
}

CALayerValues CALayer::presentationValues(double mediaTime) {
    removeFinishedAnimations(mediaTime);
    const CALayerValues model = modelValues();
    // Each animation writes over what lies beneath it, so where animations overlap, the one added
    // last wins.
    CALayerValues shown = model;
    // A copy of the list: an animation's evaluation never changes it, but keep the references.
    for (const auto& entry : std::vector(animations_)) entry.second->apply(shown, model, mediaTime, 0);
    return shown;
}

Ref<NSObject> CALayer::presentationValueForKeyPath(const NSString& keyPath) {
    const auto path = CALayerValues::keyPathNamed(keyPath);
    // An unknown key path gives nil.
    return path ? presentationValues().value(*path) : nullptr;
}

bool CALayer::hasRunningAnimations(double mediaTime) {
    // Finished animations that are kept do not count as running; nothing is removed here.
    return std::any_of(animations_.begin(), animations_.end(),
                       [mediaTime](const auto& entry) { return !entry.second->isFinishedAt(mediaTime); });
}

std::pair<Ref<CATransition>, double> CALayer::transitionAt(double mediaTime) {
    // Searches newest first, and the first transition that applies wins, returned with its
    // progress fraction.
    for (auto it = animations_.rbegin(); it != animations_.rend(); ++it) {
        if (!it->second->isKindOfClass(CATransition::staticClass())) continue;
        const CAAnimationTime at = it->second->timeAt(mediaTime);
        if (at.applies) return {Ref<CATransition>(static_cast<CATransition*>(it->second.get())), at.time / at.duration};
    }
    return {nullptr, 0};
}

void CALayer::noteRendered(CGContext* frame, const CGAffineTransform& boundsToPixels) {
    // changeAnimatable animates only after this mark. The frame and its transform are kept for
    // transitions to capture.
    rendered_ = true;
    renderedFrame_ = frame;
    renderedBoundsToPixels_ = boundsToPixels;
}
