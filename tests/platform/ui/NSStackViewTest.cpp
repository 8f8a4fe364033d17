/*
 * Tests NSStackView layout and how it keeps arrangedSubviews and subviews in step when views are
 * hidden, detached, removed or inserted. The fixture makes a 300 × 40 stack with spacing 10 and
 * three views 50, 60 and 70 wide, adds them in order as arranged subviews and lays them out. xs
 * lays out again and returns each view's x, so tests read positions after their own changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/NSStackView.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

using Views = std::vector<Ref<NSView>>;

class StackViewTest : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        // The spacing is set before the views are added, so the first layout already uses it.
        stack->setSpacing(10);
        for (const auto& view : views) stack->addArrangedSubview(view);
        stack->layoutSubtreeIfNeeded();
    }
    // Lays out first, so a change made just before the call is reflected in the positions.
    std::vector<CGFloat> xs() {
        stack->layoutSubtreeIfNeeded();
        std::vector<CGFloat> result;
        for (const auto& view : views) result.push_back(view->frame().origin.x);
        return result;
    }

    Ref<NSStackView> stack = make<NSStackView>(NSMakeRect(0, 0, 300, 40));
    Views views{make<NSView>(NSMakeRect(0, 0, 50, 20)), make<NSView>(NSMakeRect(0, 0, 60, 20)),
                make<NSView>(NSMakeRect(0, 0, 70, 20))};
};

TEST_F(StackViewTest, LinesUpTheArrangedViewsWithTheSpacing) {
    // x = 0, then 50 + 10 = 60, then 60 + 60 + 10 = 130. The intrinsic width is 50 + 60 + 70 + 2 ×
    // 10 = 200, and the height is the tallest view's 20. y = (40 − 20) / 2 = 10.
    EXPECT_EQ((std::vector<CGFloat>{0, 60, 130}), xs());
    EXPECT_EQ(10, views[0]->frame().origin.y) << "centred across the row";
    EXPECT_EQ(NSMakeSize(200, 20), stack->intrinsicContentSize());

    stack->setOrientation(NSUserInterfaceLayoutOrientationVertical);
    stack->layoutSubtreeIfNeeded();
    // Vertically, y = 0, then 20 + 10 = 30, then 60. The 70-wide view is centred at x (300 − 70) /
    // 2 = 115.
    EXPECT_EQ(0, views[0]->frame().origin.y) << "from the top: the stack is flipped";
    EXPECT_EQ(30, views[1]->frame().origin.y);
    EXPECT_EQ(60, views[2]->frame().origin.y);
    EXPECT_EQ(115, views[2]->frame().origin.x) << "centred across the column";
}

struct HiddenCase {
    const char* name;
    // detaches is passed to setDetachesHiddenViews, stillSubview is whether the hidden view keeps
    // the stack as superview, and xsWhileHidden gives positions of which only indices 0 and 2 are
    // checked.
    bool detaches;
    bool stillSubview;
    std::vector<CGFloat> xsWhileHidden;
};

class HidingAnArrangedView : public StackViewTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HidingAnArrangedView, DetachesItOrKeepsItInPlaceAndKeepsItsIndex) {
    const HiddenCase& c = GetParam();
    stack->setDetachesHiddenViews(c.detaches);
    views[1]->setHidden(true);
    // When detaching, hiding takes the view out of the stack's subviews, yet it stays in
    // arrangedSubviews at index 1.
    EXPECT_EQ(c.stillSubview, views[1]->superview().get() == stack.get());
    EXPECT_EQ(views, stack->arrangedSubviews()) << "the index stays";
    EXPECT_EQ(c.xsWhileHidden[0], xs()[0]);
    // A detached view leaves a gap that views[2] fills at 60. A view kept in place still takes its
    // room, so views[2] stays at 130.
    EXPECT_EQ(c.xsWhileHidden[2], xs()[2]);

    views[1]->setHidden(false);
    EXPECT_EQ(stack.get(), views[1]->superview().get());
    // Unhiding puts the view back between views[0] and views[2], not at the end.
    EXPECT_EQ(views, stack->subviews()) << "back in its place among the subviews";
    EXPECT_EQ((std::vector<CGFloat>{0, 60, 130}), xs());
}

INSTANTIATE_TEST_SUITE_P(Table, HidingAnArrangedView,
                         ::testing::Values(HiddenCase{"keptInPlace", false, true, {0, 60, 130}},
                                           HiddenCase{"detached", true, false, {0, 0, 60}}),
                         [](const ::testing::TestParamInfo<HiddenCase>& p) { return std::string(p.param.name); });

TEST_F(StackViewTest, SwitchingDetachingPutsHiddenViewsBackAndTakesThemOutAgain) {
    views[0]->setHidden(true);
    EXPECT_EQ(stack.get(), views[0]->superview().get());
    stack->setDetachesHiddenViews(true);
    // Turning detaching on takes out views that are already hidden. Turning it off puts them back
    // at their original index, still hidden.
    EXPECT_FALSE(views[0]->superview());
    stack->setDetachesHiddenViews(false);
    EXPECT_EQ(stack.get(), views[0]->superview().get());
    EXPECT_TRUE(views[0]->isHidden());
    EXPECT_EQ(views, stack->subviews());
    EXPECT_EQ(views, stack->arrangedSubviews());
}

TEST_F(StackViewTest, RemovingFromTheLineOrFromTheTree) {
    stack->removeArrangedSubview(views[1]);
    EXPECT_EQ((Views{views[0], views[2]}), stack->arrangedSubviews());
    EXPECT_EQ(stack.get(), views[1]->superview().get()) << "still a subview";
    // The view stays a subview but leaves the line, so views[2] moves from 130 to 60.
    EXPECT_EQ(60, xs()[2]);

    views[2]->removeFromSuperview();
    // Leaving the superview also removes the view from arrangedSubviews.
    EXPECT_EQ((Views{views[0]}), stack->arrangedSubviews());

    // A view that left the line no longer follows it when hidden.
    stack->setDetachesHiddenViews(true);
    views[1]->setHidden(true);
    // views[1] is no longer arranged, so hiding it does not detach it.
    EXPECT_EQ(stack.get(), views[1]->superview().get());
}

TEST_F(StackViewTest, InsertingAtAnIndexAndAddingAHiddenView) {
    auto extra = make<NSView>(NSMakeRect(0, 0, 5, 5));
    // Inserting at index 1 puts the view at index 1 of both lists.
    stack->insertArrangedSubview(extra, 1);
    EXPECT_EQ((Views{views[0], extra, views[1], views[2]}), stack->arrangedSubviews());
    EXPECT_EQ((Views{views[0], extra, views[1], views[2]}), stack->subviews());

    stack->setDetachesHiddenViews(true);
    auto hidden = make<NSView>(NSMakeRect(0, 0, 5, 5));
    hidden->setHidden(true);
    stack->addArrangedSubview(hidden);
    EXPECT_EQ(hidden.get(), stack->arrangedSubviews().back().get());
    // A view that is already hidden when added under detaching is recorded as arranged but never
    // becomes a subview.
    EXPECT_FALSE(hidden->superview());
}

}  // namespace
