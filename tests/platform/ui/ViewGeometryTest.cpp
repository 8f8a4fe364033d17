/*
 * Tests view geometry without a window: point and rect conversion through flipped and unflipped
 * levels and through a scaled bounds, autoresizing by mask, subview order and lookup, and the
 * defaults of a bare view. The conversion and autoresizing tests are table-driven. Each case names
 * itself through caseName, builds a fresh two-level tree and compares the result with a
 * hand-worked value. With no window, passing nullptr converts through the outermost view's frame.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSKeyValueCoding.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// Uses each case's own name field as the test name; gtest requires these to be letters, digits and
// underscores.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& p) {
    return p.param.name;
}

class FlippedView : public NSView {
    OBJC_CLASS(FlippedView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(bool, isFlipped)
};
OBJC_CLASS_IMPLEMENTATION(FlippedView);
bool FlippedView::isFlippedImpl() { return true; }

// Picks the subclass that reports flipped coordinates, so each case can mix flipped and unflipped
// levels.
Ref<NSView> makeView(bool flipped, NSRect frame) {
    if (flipped) return make<FlippedView>(frame);
    return make<NSView>(frame);
}

// Compares each coordinate within four ULPs, so conversions that go through scaling or subtraction
// still match.
void expectPoint(NSPoint expected, NSPoint actual) {
    EXPECT_DOUBLE_EQ(expected.x, actual.x);
    EXPECT_DOUBLE_EQ(expected.y, actual.y);
}

// ---- conversions ------------------------------------------------------------------------------

struct ConversionCase {
    const char* name;
    bool outerFlipped;
    bool innerFlipped;
    NSPoint inInner;
    NSPoint inWindow;  // the outer view sits at (10, 20) 200 × 100 in the window; the inner at (30, 10) 50 × 40 in it
};

// Worked: unflipped in unflipped, (5, 5) becomes (10 + 30 + 5, 20 + 10 + 5) = (45, 35); a flipped
// inner counts y down from its 40-high top, 40 − 5 = 35 up, so y = 20 + 10 + 35 = 65; a flipped
// outer puts the inner bottom at 100 − 50 = 50 up, so y = 20 + 50 + 5 = 75; both flipped give 20 +
// 90 − 5 = 105.
class ViewConversion : public ::testing::TestWithParam<ConversionCase> {};

// Each case checks the round trip to the window in both directions, then checks conversion
// directly between the two views.
TEST_P(ViewConversion, PointsGoThroughEveryLevelBothWays) {
    const ConversionCase& c = GetParam();
    Ref<NSView> outer = makeView(c.outerFlipped, NSMakeRect(10, 20, 200, 100));
    Ref<NSView> inner = makeView(c.innerFlipped, NSMakeRect(30, 10, 50, 40));
    outer->addSubview(inner);

    expectPoint(c.inWindow, inner->convertPointToView(c.inInner, nullptr));
    expectPoint(c.inInner, inner->convertPointFromView(c.inWindow, nullptr));
    const NSPoint inOuter = outer->convertPointFromView(c.inWindow, nullptr);
    // The expected outer point comes from the window point, so the direct inner-to-outer
    // conversion must agree with going through the window.
    expectPoint(inOuter, inner->convertPointToView(c.inInner, outer));
    expectPoint(c.inInner, inner->convertPointFromView(inOuter, outer));
}

// The inner view's bottom-left corner is (40, 30) in the window when the outer view is unflipped;
// in a flipped outer view its frame's y runs down from the outer top (y 120), so (40, 110) is its
// top-left and (40, 70) its bottom-left.
INSTANTIATE_TEST_SUITE_P(Table, ViewConversion,
                         ::testing::Values(ConversionCase{"unflippedInUnflipped", false, false, {5, 5}, {45, 35}},
                                           ConversionCase{"flippedInUnflipped", false, true, {5, 5}, {45, 65}},
                                           ConversionCase{"unflippedInFlipped", true, false, {5, 5}, {45, 75}},
                                           ConversionCase{"flippedInFlipped", true, true, {5, 5}, {45, 105}}),
                         caseName<ConversionCase>);

TEST(ViewConversionRects, FlippedViewRectsAreStandardizedAndSiblingsConvert) {
    Ref<NSView> root = make<NSView>(NSMakeRect(0, 0, 300, 300));
    Ref<NSView> flipped = make<FlippedView>(NSMakeRect(100, 100, 100, 100));
    Ref<NSView> sibling = make<NSView>(NSMakeRect(0, 200, 50, 50));
    root->addSubview(flipped);
    root->addSubview(sibling);

    // The top 10 points of the flipped view.
    EXPECT_EQ(NSMakeRect(100, 190, 100, 10), flipped->convertRectToView(NSMakeRect(0, 0, 100, 10), nullptr));
    // The flipped view spans y 100 to 200 in the root, so its top 10 points are y 190 to 200, and
    // converting back returns the standardized (0, 0, 100, 10).
    EXPECT_EQ(NSMakeRect(0, 0, 100, 10), flipped->convertRectFromView(NSMakeRect(100, 190, 100, 10), nullptr));
    // From the flipped view into a sibling: (0, 0) of the flipped view is its top-left (100, 200).
    expectPoint(NSMakePoint(100, 0), sibling->convertPointFromView(NSMakePoint(0, 0), flipped));
}

TEST(ViewConversionRects, BoundsOriginAndScaleShiftTheViewsCoordinates) {
    Ref<NSView> root = make<NSView>(NSMakeRect(0, 0, 300, 300));
    Ref<NSView> view = make<NSView>(NSMakeRect(10, 10, 100, 100));
    root->addSubview(view);
    view->setBounds(NSMakeRect(50, 50, 200, 200));  // scrolled by 50 and zoomed out by 2
    // Bounds (50, 50, 200, 200) on a 100 × 100 frame halve lengths: (50, 50) is the bounds origin
    // and lands on the frame origin (10, 10); (150, 100) is (100, 50) in, halved to (50, 25), plus
    // (10, 10) gives (60, 35).
    expectPoint(NSMakePoint(10, 10), view->convertPointToView(NSMakePoint(50, 50), root));
    expectPoint(NSMakePoint(60, 35), view->convertPointToView(NSMakePoint(150, 100), root));
}

// ---- autoresizing ---------------------------------------------------------------------------

struct AutoresizeCase {
    const char* name;
    NSAutoresizingMaskOptions mask;
    NSRect expected;  // the subview at (20, 10) 60 × 30 in a 100 × 50 superview that grows to 200 × 80
};

// Worked: flexible parts share the growth in proportion to their sizes; minXwidth splits 100 over
// 20 and 60 as 25 and 75, giving x 45 and width 135; allX gives 20 to each margin and 60 to the
// width, so x 40 and width 120; allY splits 30 over 10, 30 and 10 as 6, 18 and 6, so y 16 and
// height 48; minXmaxX gives 50 to each margin, so x 70.
class Autoresizing : public ::testing::TestWithParam<AutoresizeCase> {};

TEST_P(Autoresizing, SpreadsTheChangeOverTheFlexibleParts) {
    const AutoresizeCase& c = GetParam();
    Ref<NSView> parent = make<NSView>(NSMakeRect(0, 0, 100, 50));
    Ref<NSView> child = make<NSView>(NSMakeRect(20, 10, 60, 30));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    // Resizing the parent is what drives the child's resize; the child is attached before the mask
    // matters.
    parent->setFrameSize(NSMakeSize(200, 80));
    EXPECT_EQ(c.expected, child->frame());
}

// Horizontally the parts are 20 | 60 | 20 and grow by 100; vertically 10 | 30 | 10 and grow by 30.
INSTANTIATE_TEST_SUITE_P(
    Table, Autoresizing,
    ::testing::Values(AutoresizeCase{"none", NSViewNotSizable, NSMakeRect(20, 10, 60, 30)},
                      AutoresizeCase{"width", NSViewWidthSizable, NSMakeRect(20, 10, 160, 30)},
                      AutoresizeCase{"height", NSViewHeightSizable, NSMakeRect(20, 10, 60, 60)},
                      AutoresizeCase{"widthAndHeight", NSViewWidthSizable | NSViewHeightSizable, NSMakeRect(20, 10, 160, 60)},
                      AutoresizeCase{"minX", NSViewMinXMargin, NSMakeRect(120, 10, 60, 30)},
                      AutoresizeCase{"maxX", NSViewMaxXMargin, NSMakeRect(20, 10, 60, 30)},
                      AutoresizeCase{"minY", NSViewMinYMargin, NSMakeRect(20, 40, 60, 30)},
                      AutoresizeCase{"minXmaxX", NSViewMinXMargin | NSViewMaxXMargin, NSMakeRect(70, 10, 60, 30)},
                      AutoresizeCase{"minXwidth", NSViewMinXMargin | NSViewWidthSizable, NSMakeRect(45, 10, 135, 30)},
                      AutoresizeCase{"allX", NSViewMinXMargin | NSViewWidthSizable | NSViewMaxXMargin, NSMakeRect(40, 10, 120, 30)},
                      AutoresizeCase{"allY", NSViewMinYMargin | NSViewHeightSizable | NSViewMaxYMargin, NSMakeRect(20, 16, 60, 48)},
                      AutoresizeCase{"every", 63, NSMakeRect(40, 16, 120, 48)}),
    caseName<AutoresizeCase>);

// With autoresizesSubviews off on the parent, the width-sizable child stays 100 wide while the
// parent grows to 300.
TEST(AutoresizingRules, ResizingStopsWhereSubviewsAreNotAutoresized) {
    Ref<NSView> parent = make<NSView>(NSMakeRect(0, 0, 100, 50));
    Ref<NSView> child = make<NSView>(NSMakeRect(0, 0, 100, 50));
    child->setAutoresizingMask(NSViewWidthSizable);
    parent->addSubview(child);
    parent->setAutoresizesSubviews(false);
    parent->setFrameSize(NSMakeSize(300, 50));
    EXPECT_EQ(NSMakeRect(0, 0, 100, 50), child->frame());
}

TEST(AutoresizingRules, NestedViewsFollowTheirSuperviewsInTurn) {
    Ref<NSView> root = make<NSView>(NSMakeRect(0, 0, 100, 100));
    Ref<NSView> middle = make<NSView>(NSMakeRect(0, 0, 100, 100));
    Ref<NSView> leaf = make<NSView>(NSMakeRect(10, 10, 80, 80));
    middle->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    leaf->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    root->addSubview(middle);
    middle->addSubview(leaf);
    // root grows by 50 × 20; middle takes all of it to 150 × 120, and leaf, with its 10-point
    // margins fixed, becomes 130 × 100 at (10, 10).
    root->setFrameSize(NSMakeSize(150, 120));
    EXPECT_EQ(NSMakeRect(10, 10, 130, 100), leaf->frame());
    // The leaf's bounds size follows its new frame size, and its origin stays at zero.
    EXPECT_EQ(NSMakeRect(0, 0, 130, 100), leaf->bounds());
}

// ---- the tree and its defaults --------------------------------------------------------------

TEST(ViewTree, SubviewsAreOrderedBackToFrontAndPositionable) {
    Ref<NSView> parent = make<NSView>();
    auto a = make<NSView>(), b = make<NSView>(), c = make<NSView>(), d = make<NSView>();
    // a and b give [a, b]; c below a gives [c, a, b]; d above c gives [c, d, a, b], back to front.
    parent->addSubview(a);
    parent->addSubview(b);
    parent->addSubview(c, NSWindowBelow, a);
    parent->addSubview(d, NSWindowAbove, c);
    ASSERT_EQ(4u, parent->subviews().size());
    EXPECT_EQ(c, parent->subviews()[0]);
    EXPECT_EQ(d, parent->subviews()[1]);
    EXPECT_EQ(a, parent->subviews()[2]);
    EXPECT_EQ(b, parent->subviews()[3]);
    EXPECT_EQ(parent, a->superview());
    EXPECT_EQ(parent.get(), a->nextResponder().get()) << "a subview passes events to its superview";

    // Removing a view clears its next responder as well as its superview.
    a->removeFromSuperview();
    EXPECT_EQ(3u, parent->subviews().size());
    EXPECT_FALSE(a->superview());
    EXPECT_FALSE(a->nextResponder());
    // Adding a view to itself is refused and leaves the count at 3.
    parent->addSubview(parent);
    EXPECT_EQ(3u, parent->subviews().size()) << "a view cannot contain itself";
}

TEST(ViewTree, TagsDescendantsAndHiddenAncestors) {
    Ref<NSView> root = make<NSView>();
    Ref<NSView> middle = make<NSView>();
    Ref<NSView> leaf = make<NSView>();
    root->addSubview(middle);
    middle->addSubview(leaf);
    leaf->setTag(7);
    // An untagged view reports -1, and viewWithTag searches below the root, through middle, to
    // reach the leaf.
    EXPECT_EQ(-1, root->tag());
    EXPECT_EQ(leaf, root->viewWithTag(7));
    EXPECT_FALSE(root->viewWithTag(8));
    EXPECT_TRUE(leaf->isDescendantOf(root));
    EXPECT_FALSE(root->isDescendantOf(leaf));
    // Hiding middle leaves the leaf's own flag false; only the ancestor check sees the hidden
    // middle.
    middle->setHidden(true);
    EXPECT_FALSE(leaf->isHidden());
    EXPECT_TRUE(leaf->isHiddenOrHasHiddenAncestor());
}

TEST(ViewDefaults, ADefaultViewIsValidAndTakesPropertiesByKey) {
    // Created without an initializer, to check the values a bare instance starts with.
    Ref<NSObject> object = objc_createInstance(objc_getClass("NSView"));
    ASSERT_TRUE(object);
    auto* view = static_cast<NSView*>(object.get());
    EXPECT_EQ(CGRectZero, view->frame());
    EXPECT_TRUE(view->translatesAutoresizingMaskIntoConstraints());
    EXPECT_TRUE(view->autoresizesSubviews());
    EXPECT_EQ(NSMakeSize(NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric), view->intrinsicContentSize());
    EXPECT_FALSE(view->layer());

    // Initialised afterwards; the properties are then set by their key names rather than through
    // setters.
    view->initWithFrame(NSMakeRect(1, 2, 30, 40));
    NSSetValueForKey(view, NSKeyValue(true), "hidden");
    NSSetValueForKey(view, NSKeyValue(NSInteger{18}), "autoresizingMask");
    NSSetValueForKey(view, NSKeyValue(NSInteger{5}), "tag");
    // Setting wantsLayer by key creates a layer whose delegate is the view.
    NSSetValueForKey(view, NSKeyValue(true), "wantsLayer");
    EXPECT_EQ(NSMakeRect(1, 2, 30, 40), view->frame());
    EXPECT_EQ(NSMakeRect(0, 0, 30, 40), view->bounds());
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(18u, view->autoresizingMask());
    EXPECT_EQ(5, view->tag());
    ASSERT_TRUE(view->layer());
    EXPECT_EQ(view, view->layer()->delegate().get());
    // Reading back by key gives a variant holding a bool.
    EXPECT_TRUE(std::get<bool>(NSValueForKey(view, "hidden")));
}

TEST(ViewDefaults, ABackingLayerFollowsTheFrame) {
    Ref<NSView> view = make<NSView>(NSMakeRect(10, 20, 100, 50));
    view->setWantsLayer(true);
    ASSERT_TRUE(view->layer());
    // The layer's bounds take the frame's size at a zero origin, its position is the frame's
    // centre (30 + 30, 40 + 5) = (60, 45), and its frame equals the view's.
    view->setFrame(NSMakeRect(30, 40, 60, 10));
    EXPECT_EQ(CGRectMake(0, 0, 60, 10), view->layer()->bounds());
    EXPECT_EQ(CGPointMake(60, 45), view->layer()->position());
    EXPECT_EQ(CGRectMake(30, 40, 60, 10), view->layer()->frame());
    // Turning wantsLayer off drops the layer.
    view->setWantsLayer(false);
    EXPECT_FALSE(view->layer());
}

}  // namespace
