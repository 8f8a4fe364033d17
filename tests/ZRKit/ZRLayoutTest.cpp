/*
 * Tests the chaining layout makers and the constraint lookups on NSView. Each maker, reached by
 * selector or through ZRLayout, answers a callable. Calling it makes one constraint with
 * multiplier 1 on the receiving view and turns off that view's autoresizing translation. The
 * constraint goes on the view when it has no second item and on the superview otherwise, and the
 * call answers the view so the next maker can be chained on it. The ZRConstraint lookups search
 * those same holders to find a constraint again by attribute.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRKit/NSView+ZRConstraint.h"
#include "ZRKit/NSView+ZRLayout.h"
#include "tests/ZRKit/KitSelectors.h"

namespace {

// A superview S of 300 × 200 holding the view V under test and a sibling W.
class LayoutTest : public ::testing::Test {
protected:
    // Both views live in the same superview, which is where constraints between them are
    // installed.
    void SetUp() override {
        superview->addSubview(view);
        superview->addSubview(other);
    }

    std::vector<Ref<NSLayoutConstraint>> held(NSView* holder) { return holder->constraints(); }

    // S, 300 by 200, holding V and W.
    Ref<NSView> superview = make<NSView>(NSMakeRect(0, 0, 300, 200));
    Ref<NSView> view = make<NSView>(NSMakeRect(10, 10, 50, 40));
    Ref<NSView> other = make<NSView>(NSMakeRect(100, 10, 50, 40));
};

// ---- every maker and forwarder, called through the runtime by its selector ----

enum class Kind { constant, constantRelation, view, viewMargin, viewMarginRelation };

// One row per maker selector: how the maker is called, what relation is passed to it, and the
// constraint expected back.
struct MakerCase {
    const char* selector;
    Kind kind;
    NSLayoutRelation passed;  // the relation given to the callables that take one
    NSLayoutAttribute first;
    // Expected relation: the passed one for the relation kinds, the one the selector makes for the
    // rest.
    NSLayoutRelation relation;
    NSLayoutAttribute second;
    // Expected constant: 100 or 10 as given, and 0 for makers that take only a view.
    double constant;
};

constexpr double kGivenConstant = 100;  // given to the constant callables
constexpr double kGivenMargin = 10;     // given to the margin callables
constexpr auto kEq = NSLayoutRelationEqual;
constexpr auto kLe = NSLayoutRelationLessThanOrEqual;
constexpr auto kGe = NSLayoutRelationGreaterThanOrEqual;

// Rows for constantRelation and viewMarginRelation expect the relation passed. The other rows pass
// kEq, which is not used, and expect the relation their selector makes.
const MakerCase kMakers[] = {
    {"_relation_width_constant", Kind::constantRelation, kGe, NSLayoutAttributeWidth, kGe, NSLayoutAttributeWidth, kGivenConstant},
    {"_relation_height_constant", Kind::constantRelation, kLe, NSLayoutAttributeHeight, kLe, NSLayoutAttributeHeight, kGivenConstant},
    {"relation_leading_margin", Kind::viewMarginRelation, kLe, NSLayoutAttributeLeading, kLe, NSLayoutAttributeLeading, kGivenMargin},
    {"relation_top_margin", Kind::viewMarginRelation, kGe, NSLayoutAttributeTop, kGe, NSLayoutAttributeTop, kGivenMargin},
    {"relation_tralling_margin", Kind::viewMarginRelation, kEq, NSLayoutAttributeTrailing, kEq, NSLayoutAttributeTrailing, kGivenMargin},
    {"relation_bottom_margin", Kind::viewMarginRelation, kLe, NSLayoutAttributeBottom, kLe, NSLayoutAttributeBottom, kGivenMargin},
    {"equal_width_margin", Kind::viewMargin, kEq, NSLayoutAttributeWidth, kEq, NSLayoutAttributeWidth, kGivenMargin},
    {"equal_height_margin", Kind::viewMargin, kEq, NSLayoutAttributeHeight, kEq, NSLayoutAttributeHeight, kGivenMargin},
    {"equal_centerX_margin", Kind::viewMargin, kEq, NSLayoutAttributeCenterX, kEq, NSLayoutAttributeCenterX, kGivenMargin},
    {"equal_centerY_margin", Kind::viewMargin, kEq, NSLayoutAttributeCenterY, kEq, NSLayoutAttributeCenterY, kGivenMargin},
    {"top_equal_bottom_margin", Kind::viewMargin, kEq, NSLayoutAttributeTop, kEq, NSLayoutAttributeBottom, kGivenMargin},
    {"bottom_equal_top_margin", Kind::viewMargin, kEq, NSLayoutAttributeBottom, kEq, NSLayoutAttributeTop, kGivenMargin},
    {"leadding_equal_tralling_margin", Kind::viewMargin, kEq, NSLayoutAttributeLeading, kEq, NSLayoutAttributeTrailing, kGivenMargin},
    {"tralling_equal_leadding_margin", Kind::viewMargin, kEq, NSLayoutAttributeTrailing, kEq, NSLayoutAttributeLeading, kGivenMargin},
    {"width_Constant", Kind::constant, kEq, NSLayoutAttributeWidth, kEq, NSLayoutAttributeWidth, kGivenConstant},
    {"width_greaterEqual_constant", Kind::constant, kEq, NSLayoutAttributeWidth, kGe, NSLayoutAttributeWidth, kGivenConstant},
    {"width_lessEqual_constant", Kind::constant, kEq, NSLayoutAttributeWidth, kLe, NSLayoutAttributeWidth, kGivenConstant},
    {"height_Constant", Kind::constant, kEq, NSLayoutAttributeHeight, kEq, NSLayoutAttributeHeight, kGivenConstant},
    // The height pair is inverted against the width pair.
    {"height_greaterEqual_constant", Kind::constant, kEq, NSLayoutAttributeHeight, kLe, NSLayoutAttributeHeight, kGivenConstant},
    {"height_lessEqual_constant", Kind::constant, kEq, NSLayoutAttributeHeight, kGe, NSLayoutAttributeHeight, kGivenConstant},
    {"equal_leadding_margin", Kind::viewMargin, kEq, NSLayoutAttributeLeading, kEq, NSLayoutAttributeLeading, kGivenMargin},
    {"lessEqual_leadding_margin", Kind::viewMargin, kEq, NSLayoutAttributeLeading, kLe, NSLayoutAttributeLeading, kGivenMargin},
    {"greatEqual_leadding_margin", Kind::viewMargin, kEq, NSLayoutAttributeLeading, kGe, NSLayoutAttributeLeading, kGivenMargin},
    {"equal_top_margin", Kind::viewMargin, kEq, NSLayoutAttributeTop, kEq, NSLayoutAttributeTop, kGivenMargin},
    {"lessEqual_top_margin", Kind::viewMargin, kEq, NSLayoutAttributeTop, kLe, NSLayoutAttributeTop, kGivenMargin},
    {"greatEqual_top_margin", Kind::viewMargin, kEq, NSLayoutAttributeTop, kGe, NSLayoutAttributeTop, kGivenMargin},
    {"equal_tralling_margin", Kind::viewMargin, kEq, NSLayoutAttributeTrailing, kEq, NSLayoutAttributeTrailing, kGivenMargin},
    {"lessEqual_tralling_margin", Kind::viewMargin, kEq, NSLayoutAttributeTrailing, kLe, NSLayoutAttributeTrailing, kGivenMargin},
    {"greatEqual_tralling_margin", Kind::viewMargin, kEq, NSLayoutAttributeTrailing, kGe, NSLayoutAttributeTrailing, kGivenMargin},
    {"equal_bottom_margin", Kind::viewMargin, kEq, NSLayoutAttributeBottom, kEq, NSLayoutAttributeBottom, kGivenMargin},
    {"lessEqual_bottom_margin", Kind::viewMargin, kEq, NSLayoutAttributeBottom, kLe, NSLayoutAttributeBottom, kGivenMargin},
    {"greatEqual_bottom_margin", Kind::viewMargin, kEq, NSLayoutAttributeBottom, kGe, NSLayoutAttributeBottom, kGivenMargin},
    {"equal_leadding", Kind::view, kEq, NSLayoutAttributeLeading, kEq, NSLayoutAttributeLeading, 0},
    {"lessEqual_leadding", Kind::view, kEq, NSLayoutAttributeLeading, kLe, NSLayoutAttributeLeading, 0},
    {"greatEqual_leadding", Kind::view, kEq, NSLayoutAttributeLeading, kGe, NSLayoutAttributeLeading, 0},
    {"equal_top", Kind::view, kEq, NSLayoutAttributeTop, kEq, NSLayoutAttributeTop, 0},
    {"lessEqual_top", Kind::view, kEq, NSLayoutAttributeTop, kLe, NSLayoutAttributeTop, 0},
    {"greatEqual_top", Kind::view, kEq, NSLayoutAttributeTop, kGe, NSLayoutAttributeTop, 0},
    {"equal_tralling", Kind::view, kEq, NSLayoutAttributeTrailing, kEq, NSLayoutAttributeTrailing, 0},
    {"lessEqual_tralling", Kind::view, kEq, NSLayoutAttributeTrailing, kLe, NSLayoutAttributeTrailing, 0},
    {"greatEqual_tralling", Kind::view, kEq, NSLayoutAttributeTrailing, kGe, NSLayoutAttributeTrailing, 0},
    {"equal_bottom", Kind::view, kEq, NSLayoutAttributeBottom, kEq, NSLayoutAttributeBottom, 0},
    {"lessEqual_bottom", Kind::view, kEq, NSLayoutAttributeBottom, kLe, NSLayoutAttributeBottom, 0},
    {"greatEqual_bottom", Kind::view, kEq, NSLayoutAttributeBottom, kGe, NSLayoutAttributeBottom, 0},
    {"equal_width", Kind::view, kEq, NSLayoutAttributeWidth, kEq, NSLayoutAttributeWidth, 0},
    {"equal_height", Kind::view, kEq, NSLayoutAttributeHeight, kEq, NSLayoutAttributeHeight, 0},
    {"equal_centerX", Kind::view, kEq, NSLayoutAttributeCenterX, kEq, NSLayoutAttributeCenterX, 0},
    {"equal_centerY", Kind::view, kEq, NSLayoutAttributeCenterY, kEq, NSLayoutAttributeCenterY, 0},
    {"top_equal_bottom", Kind::view, kEq, NSLayoutAttributeTop, kEq, NSLayoutAttributeBottom, 0},
    {"bottom_equal_top", Kind::view, kEq, NSLayoutAttributeBottom, kEq, NSLayoutAttributeTop, 0},
    {"leadding_equal_tralling", Kind::view, kEq, NSLayoutAttributeLeading, kEq, NSLayoutAttributeTrailing, 0},
    {"tralling_equal_leadding", Kind::view, kEq, NSLayoutAttributeTrailing, kEq, NSLayoutAttributeLeading, 0},
};

// Sends the selector to the view and calls the callable it answers with W and/or the numbers.
ZRLayoutView callBySelector(const MakerCase& c, NSView* view, NSView* other) {
    // Each kind's selector answers a different callable type, so the result is cast to that type.
    // It is then called with W and the fixed numbers, plus the passed relation for the relation
    // kinds only.
    switch (c.kind) {
    case Kind::constant:
        return objc::send<ZRConstantLayout>(view, sel(c.selector))(kGivenConstant);
    case Kind::constantRelation:
        return objc::send<ZRConstantRelationLayout>(view, sel(c.selector))(kGivenConstant, c.passed);
    case Kind::view:
        return objc::send<ZRViewLayout>(view, sel(c.selector))(other);
    case Kind::viewMargin:
        return objc::send<ZRViewMarginLayout>(view, sel(c.selector))(other, kGivenMargin);
    case Kind::viewMarginRelation:
        return objc::send<ZRViewMarginRelationLayout>(view, sel(c.selector))(other, kGivenMargin, c.passed);
    }
    // Reached only for a kind outside the enum; answers an empty view.
    return {};
}

TEST_F(LayoutTest, EachMakerAddsOneConstraintWhereItBelongsAndAnswersTheView) {
    for (const MakerCase& c : kMakers) {
        SCOPED_TRACE(c.selector);
        // A fresh view per row, so each starts with no constraints and with autoresizing
        // translation on.
        auto v = make<NSView>(NSMakeRect(10, 10, 50, 40));
        superview->addSubview(v);
        // Constant makers have no second item, so their constraint goes on the view itself; every
        // other maker's goes on the superview.
        const bool sized = c.kind == Kind::constant || c.kind == Kind::constantRelation;
        NSView* holder = sized ? v.get() : superview.get();
        // Counting before and after shows that exactly one constraint was added and that the last
        // one held is the one just made.
        const std::size_t before = holder->constraints().size();

        // Sends the selector to v by name, so each row also checks that the maker is registered
        // under that selector.
        ZRLayoutView answered = callBySelector(c, v, other);

        EXPECT_EQ(answered.get(), v.get()) << "the callable answers the receiving view";
        EXPECT_FALSE(v->translatesAutoresizingMaskIntoConstraints());
        // Only the receiver is switched; W keeps its autoresizing translation.
        EXPECT_TRUE(other->translatesAutoresizingMaskIntoConstraints()) << "the other view is not touched";
        ASSERT_EQ(holder->constraints().size(), before + 1);
        const Ref<NSLayoutConstraint> made = holder->constraints().back();
        EXPECT_EQ(made->firstItem().get(), v.get());
        EXPECT_EQ(made->firstAttribute(), c.first);
        EXPECT_EQ(made->relation(), c.relation);
        // Sized constraints have a null second item, and every other row names W.
        EXPECT_EQ(made->secondItem().get(), sized ? nullptr : other.get());
        // The platform records no second attribute for a constraint without a second item.
        EXPECT_EQ(made->secondAttribute(), sized ? NSLayoutAttributeNotAnAttribute : c.second);
        EXPECT_EQ(made->multiplier(), 1.0);
        // Margins are used as given, so a trailing or bottom margin of 10 stays +10.
        EXPECT_EQ(made->constant(), c.constant) << "taken as given, with its sign";
        EXPECT_TRUE(made->isActive());
        // Removed so the next row starts from the same superview.
        v->removeFromSuperview();
    }
}

// ---- chaining and callables ----

TEST_F(LayoutTest, ChainedCallsAddOneConstraintEachAndAnswerTheViewEveryTime) {
    // ZRLayout::equal_leadding(view) answers the callable, and calling it adds leading on S. Its
    // answer, V, takes the next maker, and S holds the constraints in call order.
    ZRLayoutView first = ZRLayout::equal_leadding(view)(superview);
    ZRLayoutView second = first->equal_top()(superview);
    EXPECT_EQ(first.get(), view.get());
    EXPECT_EQ(second.get(), view.get());
    ASSERT_EQ(superview->constraints().size(), 2u);
    EXPECT_EQ(superview->constraints()[0]->firstAttribute(), NSLayoutAttributeLeading);
    EXPECT_EQ(superview->constraints()[1]->firstAttribute(), NSLayoutAttributeTop);

    // Width 120 and height at most 30 have no second item and stay on V. The centre-Y margin to W
    // goes on S, making 2 + 1 = 3 there.
    ZRLayout::width_Constant(view)(120)->height_lessEqual_constant()(30)->equal_centerY_margin()(other, 5);
    EXPECT_EQ(view->constraints().size(), 2u) << "the two sizes on the view itself";
    EXPECT_EQ(superview->constraints().size(), 3u);
}

// A callable is not used up by a call and does not check for duplicates, so two calls give two
// width constraints of 80.
TEST_F(LayoutTest, ACallableCalledTwiceAddsTwoEqualConstraints) {
    ZRConstantLayout width = ZRLayout::width_Constant(view);
    width(80);
    width(80);
    // Both are on V itself since width has no second item.
    ASSERT_EQ(view->constraints().size(), 2u);
    for (const auto& c : view->constraints()) {
        EXPECT_EQ(c->firstAttribute(), NSLayoutAttributeWidth);
        EXPECT_EQ(c->constant(), 80);
    }
}

// The callable holds a strong reference to its view, so the view outlives the scope that made it
// and is what the call answers.
TEST_F(LayoutTest, ACallableKeepsItsViewAlive) {
    Weak<NSView> probe;
    ZRConstantLayout width;
    {
        auto loose = make<NSView>(NSMakeRect(0, 0, 10, 10));
        probe = loose;
        width = ZRLayout::width_Constant(loose);
    }
    // probe is weak, so it locks only while the callable keeps the view alive.
    ASSERT_TRUE(probe.lock());
    EXPECT_EQ(width(30).get(), probe.lock().get());
}

// Chained makers are sent through the runtime. A class that maps equal_top to equal_bottom's
// implementation therefore makes a bottom constraint from a chained equal_top.
TEST_F(LayoutTest, ChainsSendThroughTheRuntimeSoAClassOfTheViewCanAnswerOtherwise) {
    // A run-time subclass whose equal_top makes the bottom constraint instead.
    static int made = 0;
    // Each run needs a fresh class name, since the runtime does not register a second class under
    // a name already in use.
    const std::string name = "_ZRLayoutTest_Inverted_" + std::to_string(++made);
    Class inverted = objc_allocateClassPair(NSView::staticClass(), name.c_str(), 0);
    objc_registerClassPair(inverted);
    Method bottom = class_getInstanceMethod(NSView::staticClass(), sel("equal_bottom"));
    ASSERT_TRUE(class_addMethod(inverted, sel("equal_top"), method_getImplementation(bottom),
                                method_getTypeEncoding(bottom)));
    // Retypes V as the new subclass so its equal_top is looked up there.
    object_setClass(view, inverted);
    // Leading is made through ZRLayout; equal_top is then sent by the chain to the retyped view.
    ZRLayout::equal_leadding(view)(superview)->equal_top()(superview);
    ASSERT_EQ(superview->constraints().size(), 2u);
    EXPECT_EQ(superview->constraints()[1]->firstAttribute(), NSLayoutAttributeBottom);
}

// Leading and top pin V at 0. Trailing +10 puts its right edge at 310, past S's 300, and bottom
// -20 puts its bottom edge at 180, so a margin keeps its sign on every edge.
TEST_F(LayoutTest, MarginsKeepTheirSignOnTrailingAndBottomEdges) {
    superview->setTranslatesAutoresizingMaskIntoConstraints(false);
    ZRLayout::equal_leadding(view)(superview)->equal_tralling_margin()(superview, 10)->equal_top()(superview)
        ->equal_bottom_margin()(superview, -20);
    // Solving the constraints sets V's frame from them.
    superview->layoutSubtreeIfNeeded();
    EXPECT_EQ(view->frame().origin.x, 0);
    EXPECT_EQ(view->frame().size.width, 310) << "10 points past the superview's trailing edge";
    EXPECT_EQ(view->frame().size.height, 180) << "the bottom edge 20 points above the superview's";
}

// fullInSuper answers a callable with no arguments. It pins leading, top, trailing and bottom to
// the superview at 0, in that order, so after layout V fills S.
TEST_F(LayoutTest, FullInSuperPinsFourEdgesOnTheSuperview) {
    ZRLayoutView answered = objc::send<ZRLayoutAction>(view.get(), sel("fullInSuper"))();
    EXPECT_EQ(answered.get(), view.get());
    ASSERT_EQ(superview->constraints().size(), 4u);
    const NSLayoutAttribute order[] = {NSLayoutAttributeLeading, NSLayoutAttributeTop, NSLayoutAttributeTrailing,
                                       NSLayoutAttributeBottom};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& c = superview->constraints()[i];
        EXPECT_EQ(c->firstAttribute(), order[i]);
        EXPECT_EQ(c->secondItem().get(), superview.get());
        EXPECT_EQ(c->relation(), NSLayoutRelationEqual);
        EXPECT_EQ(c->constant(), 0);
    }
    superview->layoutSubtreeIfNeeded();
    EXPECT_EQ(view->frame(), superview->bounds());
}

TEST_F(LayoutTest, WithoutASuperviewOrAViewNothingIsInstalled) {
    auto loose = make<NSView>(NSMakeRect(0, 0, 10, 10));
    // With no superview, fullInSuper still answers the loose view.
    EXPECT_EQ(ZRLayout::fullInSuper(loose)().get(), loose.get());
    // W is under S and the loose view is not; the checks below find no constraint on either view.
    EXPECT_EQ(ZRLayout::equal_width(loose)(other).get(), loose.get());
    EXPECT_TRUE(loose->constraints().empty());
    EXPECT_TRUE(superview->constraints().empty());

    ZRLayoutView nothing;
    // Chaining from an empty ZRLayoutView answers empty at each step.
    EXPECT_FALSE(nothing->equal_top()(superview)->width_Constant()(10)) << "a chain on nil stays nil";
}

// isLayout reads, and setIsLayout: writes, translatesAutoresizingMaskIntoConstraints.
// checkIsLayout answers a callable that sets it to false and answers the view.
TEST_F(LayoutTest, IsLayoutIsTheAutoresizingFlagAndCheckIsLayoutTurnsItOff) {
    EXPECT_TRUE(objc::send<bool>(view.get(), sel("isLayout")));
    objc::send<void>(view.get(), sel("setIsLayout:"), false);
    EXPECT_FALSE(view->translatesAutoresizingMaskIntoConstraints());
    ZRLayout::setIsLayout(view, true);
    EXPECT_TRUE(view->translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(ZRLayout::checkIsLayout(view)().get(), view.get());
    EXPECT_FALSE(ZRLayout::isLayout(view));
}

// ---- finding constraints again ----

TEST_F(LayoutTest, SizesAreFoundOnTheViewBeforeItsSuperview) {
    // Width is looked for first among V's own constraints, then in S. The width to W held by S is
    // found until V gets a width constant, which then wins although S still holds the other.
    EXPECT_FALSE(ZRConstraint::zr_witdh(view)) << "nil with neither";
    ZRLayout::equal_width(view)(other);  // held by the superview
    Ref<NSLayoutConstraint> held = superview->constraints().back();
    // Found in S because V holds no width of its own yet.
    EXPECT_EQ(ZRConstraint::zr_witdh(view), held);
    ZRLayout::width_Constant(view)(40);  // held by the view itself
    EXPECT_EQ(ZRConstraint::zr_witdh(view), view->constraints().back());
    EXPECT_FALSE(ZRConstraint::zr_height(view));
}

TEST_F(LayoutTest, EdgesAreFoundOnTheSuperviewAlsoWhereTheViewIsTheSecondItem) {
    // S.leading = V.leading, stored in S: V is the second item.
    superview->addConstraint(NSLayoutConstraint::constraintWithItem(superview, NSLayoutAttributeLeading,
                                                                    NSLayoutRelationEqual, view,
                                                                    NSLayoutAttributeLeading, 1, 0));
    // A constraint is matched whether V is its first or its second item.
    EXPECT_EQ(ZRConstraint::zr_leading(view), superview->constraints().back());
    // The same lookup through its property selector.
    EXPECT_EQ(objc::send<Ref<NSLayoutConstraint>>(view.get(), sel("zr_leading")), superview->constraints().back());
    EXPECT_FALSE(ZRConstraint::zr_leading(other));

    // An edge constraint the view holds itself (a child pinned to it) is not looked at.
    auto child = make<NSView>(NSMakeRect(0, 0, 5, 5));
    view->addSubview(child);
    ZRLayout::equal_top(child)(view);
    // V's own constraints are not searched for edges. The child's top names V, but it is found
    // only for the child, in the child's superview V, and not for V.
    EXPECT_FALSE(ZRConstraint::zr_top(view));
    EXPECT_EQ(ZRConstraint::zr_top(child), view->constraints().back());
}

// Each lookup property maps to one attribute, and each attribute gets two constraints with
// constants 0 and 1. The first added, constant 0, is the one found, and it matches
// zr_ConstraintWith with no holder given.
TEST_F(LayoutTest, EachPropertyLooksUpItsAttributeInOrder) {
    struct Case {
        const char* property;
        NSLayoutAttribute attribute;
    };
    const Case cases[] = {
        {"zr_left", NSLayoutAttributeLeft},         {"zr_right", NSLayoutAttributeRight},
        {"zr_top", NSLayoutAttributeTop},           {"zr_bottom", NSLayoutAttributeBottom},
        {"zr_leading", NSLayoutAttributeLeading},   {"zr_trailing", NSLayoutAttributeTrailing},
        {"zr_witdh", NSLayoutAttributeWidth},       {"zr_height", NSLayoutAttributeHeight},
        {"zr_centerX", NSLayoutAttributeCenterX},   {"zr_centerY", NSLayoutAttributeCenterY},
        {"zr_baseLine", NSLayoutAttributeBaseline},
    };
    // One constraint per attribute, the first of two for the same attribute winning.
    for (const Case& c : cases) {
        // Width and height rows have no second item, as a size constraint needs none.
        const bool size = c.attribute == NSLayoutAttributeWidth || c.attribute == NSLayoutAttributeHeight;
        for (int i = 0; i < 2; ++i) {
            superview->addConstraint(NSLayoutConstraint::constraintWithItem(
                view, c.attribute, NSLayoutRelationGreaterThanOrEqual, size ? nullptr : other.get(),
                size ? c.attribute : c.attribute, 1, i));
        }
    }
    for (const Case& c : cases) {
        Ref<NSLayoutConstraint> found = objc::send<Ref<NSLayoutConstraint>>(view.get(), sel(c.property));
        ASSERT_TRUE(found) << c.property;
        EXPECT_EQ(found->firstAttribute(), c.attribute) << c.property;
        EXPECT_EQ(found->constant(), 0) << c.property << ": the first in the holder's order";
        EXPECT_EQ(found, ZRConstraint::zr_ConstraintWith(view, c.attribute));
    }
}

// Given a holder, zr_ConstraintWith searches that view alone. The child's leading is held by S,
// its grandparent, so neither V nor zr_leading finds it, since zr_leading looks in the child's
// superview V. A null holder finds nothing.
TEST_F(LayoutTest, AHolderIsSearchedAloneNotItsAncestors) {
    auto child = make<NSView>(NSMakeRect(0, 0, 5, 5));
    view->addSubview(child);
    superview->addConstraint(NSLayoutConstraint::constraintWithItem(child, NSLayoutAttributeLeading,
                                                                    NSLayoutRelationEqual, superview,
                                                                    NSLayoutAttributeLeading, 1, 0));
    // V does not hold the child's leading, so searching V finds nothing.
    EXPECT_FALSE(ZRConstraint::zr_ConstraintWith(child, NSLayoutAttributeLeading, view));
    EXPECT_FALSE(ZRConstraint::zr_leading(child)) << "its superview holds none";
    EXPECT_EQ(ZRConstraint::zr_ConstraintWith(child, NSLayoutAttributeLeading, superview),
              superview->constraints().back());
    EXPECT_FALSE(ZRConstraint::zr_ConstraintWith(child, NSLayoutAttributeLeading, nullptr));
    // The same lookup through the selector zr_ConstraintWith:view:.
    EXPECT_EQ(objc::send<Ref<NSLayoutConstraint>>(child.get(), sel("zr_ConstraintWith:view:"),
                                                  NSLayoutAttributeLeading, static_cast<NSView*>(superview.get())),
              superview->constraints().back());
}

}  // namespace
