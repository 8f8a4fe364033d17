// Uses a few pieces of the kit as another program of the maker would: a link label with a styled
// link, a per-state look on a plain view, a view pinned by chained constraints, a layer shortcut,
// a wave view's level, a path's points and the angle helpers. Exits 0 when they behave.

#include <cstdio>

#include "ZRKit/CALayer+ZRAnimation.h"
#include "ZRKit/NSBezierPath+ZR_Kit.h"
#include "ZRKit/NSObject+ZR_Runtime.h"
#include "ZRKit/NSView+ZRConstraint.h"
#include "ZRKit/NSView+ZRLayout.h"
#include "ZRKit/NSView+ZROperation.h"
#include "ZRKit/ZRAnimation.h"
#include "ZRKit/ZRKitVersion.h"
#include "ZRKit/ZRLinkLabel.h"
#include "ZRKit/ZRWaveView.h"

namespace {

bool check(bool condition, const char* what) {
    if (!condition) std::fprintf(stderr, "zrkit-consumer: %s\n", what);
    return condition;
}

}  // namespace

int main() {
    bool ok = true;

    auto label = make<ZRLinkLabel>(NSMakeRect(0, 0, 200, 20));
    label->setStringValue("Read the terms");
    auto red = NSColor::colorWithRed(1, 0, 0, 1);
    label->addNormalTextColor(red, NSMakeRange(9, 5));
    ok &= check(label->links().size() == 1, "the label has its link");
    ok &= check(label->attributedStringValue()->attribute(NSForegroundColorAttributeName, 10, nullptr) == Ref<NSObject>(red),
                "the link shows its colour");

    auto view = make<NSView>(NSMakeRect(0, 0, 10, 10));
    int normalRuns = 0;
    ZROperation::setOperation(view, [&normalRuns] { ++normalRuns; }, ZRViewStateNormal);
    ok &= check(normalRuns == 1, "registering shows the normal look");
    ok &= check(ZROperation::__isReplaced(view), "the view runs in its state subclass");

    auto panel = make<NSView>(NSMakeRect(0, 0, 300, 200));
    auto content = make<NSView>(NSMakeRect(0, 0, 10, 10));
    panel->addSubview(content);
    ZRLayout::equal_leadding_margin(content)(panel, 20)->equal_top()(panel)->width_Constant()(120);
    ok &= check(panel->constraints().size() == 2 && content->constraints().size() == 1,
                "the chain installs its three constraints");
    ok &= check(ZRConstraint::zr_leading(content) && ZRConstraint::zr_leading(content)->constant() == 20,
                "the leading constraint is found again");

    auto layer = CALayer::layer();
    CALayerZRAnimation::rotationLoadding(layer, 1.0);
    ok &= check(layer->animationForKey(kZRAnimationKeyLoading) != nullptr, "the layer runs its loading animation");

    auto wave = make<ZRWaveView>(NSMakeRect(0, 0, 100, 50));
    wave->setProgress(0.4);
    ok &= check(wave->yHeight() == 20 && wave->isAnimating(), "the wave stands at 40 % and moves");
    wave->stop();

    auto path = NSBezierPath::bezierPathWithRect(NSMakeRect(0, 0, 4, 4));
    ok &= check(ZR_Kit::points(path).size() == 4, "a rectangle has four points");
    ok &= check(degreeFromRadian(radianFromDree(90)) == 90, "angles convert both ways");

    std::printf("ZRKit %s: %s\n", ZRKitVersionString(), ok ? "ok" : "failed");
    return ok ? 0 : 1;
}
