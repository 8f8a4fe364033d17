#include "platform/ui/AutoresizingConstraints.h"

#include "platform/ui/NSView.h"

namespace {

// One axis of a frame in its superview: where the view starts and how long it is when the
// superview's extent is `delta` longer than now.
struct AxisRule {
    double start;
    double startPerDelta;
    double length;
    double lengthPerDelta;
};

AxisRule axisRule(double origin, double size, double extent, bool flexMin, bool flexSize, bool flexMax) {
    const int flexible = int(flexMin) + int(flexSize) + int(flexMax);
    if (flexible == 0) return {origin, 0, size, 0};
    const double before = origin, length = size, after = extent - origin - size;
    const double total = (flexMin ? before : 0) + (flexSize ? length : 0) + (flexMax ? after : 0);
    auto share = [&](bool flex, double part) {
        if (!flex) return 0.0;
        return total > 0 ? part / total : 1.0 / flexible;
    };
    return {origin, share(flexMin, before), size, share(flexSize, length)};
}

}  // namespace

std::vector<layout::Constraint> autoresizingConstraints(NSView* view, const ViewLayoutVariables& own,
                                                        const ViewLayoutVariables& superview,
                                                        const std::string& item) {
    using layout::Expression;
    const NSRect frame = view->frame();
    Ref<NSView> parent = view->superview();
    const NSSize extent = parent->bounds().size;
    const NSAutoresizingMaskOptions mask = view->autoresizingMask();
    const AxisRule x = axisRule(frame.origin.x, frame.size.width, extent.width, mask & NSViewMinXMargin,
                                mask & NSViewWidthSizable, mask & NSViewMaxXMargin);
    const AxisRule y = axisRule(frame.origin.y, frame.size.height, extent.height, mask & NSViewMinYMargin,
                                mask & NSViewHeightSizable, mask & NSViewMaxYMargin);
    const Expression dx = superview.width - extent.width;
    const Expression dy = superview.height - extent.height;
    // The view's minimum y edge, from its superview's minimum y edge: the top of a flipped
    // superview, the bottom of an unflipped one.
    const Expression minY = y.start + y.startPerDelta * dy;
    const Expression top = parent->isFlipped() ? superview.top + minY
                                               : superview.top + superview.height - minY - own.height;
    const std::string why = " from its frame and autoresizing mask";
    return {
        (own.left == superview.left + x.start + x.startPerDelta * dx).withDescription(item + ".left" + why),
        (own.width == x.length + x.lengthPerDelta * dx).withDescription(item + ".width" + why),
        (own.top == top).withDescription(item + ".top" + why),
        (own.height == y.length + y.lengthPerDelta * dy).withDescription(item + ".height" + why),
    };
}
