#pragma once

// A transition of a layer's whole rendering: when added, the layer's last drawn rendering is kept
// as the old one, and while the transition runs the old rendering and the layer's current one are
// drawn together inside the layer's bounds: pushed (the old slides out while the new slides in),
// moved in (the new slides over the old), revealed (the old slides away from over the new) or
// faded. The subtype names the side the new rendering comes from. A layer keeps one transition,
// under the key "transition" when added without a key.

#include "platform/graphics/CGContext.h"
#include "platform/quartz/CAAnimation.h"

// Values of type.
PLATFORM_API extern const NSString kCATransitionFade;
PLATFORM_API extern const NSString kCATransitionPush;
PLATFORM_API extern const NSString kCATransitionMoveIn;
PLATFORM_API extern const NSString kCATransitionReveal;
// Values of subtype.
PLATFORM_API extern const NSString kCATransitionFromRight;
PLATFORM_API extern const NSString kCATransitionFromLeft;
PLATFORM_API extern const NSString kCATransitionFromTop;
PLATFORM_API extern const NSString kCATransitionFromBottom;
// The key of a transition added without one.
PLATFORM_API extern const NSString kCATransition;

class PLATFORM_API CATransition : public CAAnimation {
    OBJC_CLASS(CATransition, CAAnimation)
public:
    CATransition();
    static Ref<CATransition> animation() { return make<CATransition>(); }

    // kCATransitionFade until set.
    OBJC_PROPERTY(NSString, type, setType)
    // kCATransitionFromLeft when empty.
    OBJC_PROPERTY(NSString, subtype, setSubtype)

    // Where the two renderings are, `progress` (0…1) of the way, for a layer of `size`: offsets
    // in the layer's coordinates (y up) and opacities; `oldOnTop` when the old one covers the new.
    struct Placement {
        CGPoint oldOffset;
        CGPoint newOffset;
        double oldOpacity = 1;
        double newOpacity = 1;
        bool oldOnTop = false;
    };
    Placement placementAt(double progress, CGSize size) const;

    // The rendering before the change, in the layer's bounds; nil when the layer was never drawn.
    CGImage* oldRendering() const { return oldRendering_.get(); }
    // Keeps the part of `frame`, a drawn frame, where the layer was: its bounds `bounds` mapped to
    // the frame's pixels by `boundsToPixels`.
    void captureOldRendering(CGContext* frame, const CGAffineTransform& boundsToPixels, CGRect bounds);

protected:
    void takeValuesFrom(const CAAnimation& other) override;

private:
    Ref<CGImage> oldRendering_;
};
