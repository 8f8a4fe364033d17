/*
 * Exercises edit variables. A variable registered with addEditVariable is moved by suggestValue at
 * the edit's strength, and updateVariables writes the result. The DraggedWindow fixture makes the
 * window width the edit variable, on top of required minimums, a medium sidebar wish and a weak
 * window wish. Each test then suggests widths in sequence, so every step starts from the state the
 * previous one left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/layout/LayoutTesting.h"

using namespace layout;

namespace {

// A sidebar and a content view side by side in a window whose width is being dragged: the sidebar
// keeps 150 points while the content view is at least 200 points wide, and the window's minimum is
// 300 points.
class DraggedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Constraint& c : {window.left == 0, window.width >= 300, sidebar.left == window.left,
                                    content.left == sidebar.right(), content.right() == window.right(),
                                    content.width >= 200, sidebar.width >= 0}) {
            solver.addConstraint(c);
        }
        solver.addConstraint((sidebar.width == 150).withStrength(Strength::medium()));
        // The weak 500 is where the window width goes whenever no edit holds it.
        solver.addConstraint((window.width == 500).withStrength(Strength::weak()));
        solver.addEditVariable(window.width, Strength::strong());
    }

    Frame window{"window"}, sidebar{"sidebar"}, content{"content"};
    Solver solver;
};

TEST_F(DraggedWindow, AddingTheEditVariableKeepsTheCurrentSolution) {
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(window.width.value(), 500);
    EXPECT_DOUBLE_EQ(sidebar.width.value(), 150);
    EXPECT_TRUE(solver.hasEditVariable(window.width));
    EXPECT_FALSE(solver.hasEditVariable(sidebar.width));
}

TEST_F(DraggedWindow, SuggestedWidthsMoveTheViewsWhileConstraintsHold) {
    struct Step {
        double suggested;
        double window, sidebar, content;
    };
    // At 320, the content's required 200 leaves the sidebar 120. At 100, the required 300 minimum
    // caps the drag, which leaves the sidebar 300 - 200 = 100.
    std::vector<Step> steps = {
        {800, 800, 150, 650},
        {400, 400, 150, 250},
        {320, 320, 120, 200},  // the content's minimum squeezes the sidebar
        {100, 300, 100, 200},  // the window's minimum stops the drag
        {650, 650, 150, 500},
    };
    for (const Step& step : steps) {
        solver.suggestValue(window.width, step.suggested);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(window.width.value(), step.window) << step.suggested;
        EXPECT_DOUBLE_EQ(sidebar.width.value(), step.sidebar) << step.suggested;
        EXPECT_DOUBLE_EQ(content.width.value(), step.content) << step.suggested;
        // The sidebar starts at the window's left, which is 0, so the content's left equals the
        // sidebar's width.
        EXPECT_DOUBLE_EQ(content.left.value(), step.sidebar) << step.suggested;
    }
}

TEST_F(DraggedWindow, RemovingTheEditVariableHandsTheWidthBackToTheOtherConstraints) {
    // The 900 is never written, because the edit is removed before updateVariables; the weak 500
    // wish then takes the width back.
    solver.suggestValue(window.width, 900);
    solver.removeEditVariable(window.width);
    solver.updateVariables();
    EXPECT_FALSE(solver.hasEditVariable(window.width));
    EXPECT_DOUBLE_EQ(window.width.value(), 500);

    // Made an edit variable again, it starts from the current width, not the last suggestion.
    solver.addEditVariable(window.width, Strength::strong());
    solver.suggestValue(window.width, 600);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(window.width.value(), 600);
}

TEST_F(DraggedWindow, ConstraintsAddedAndRemovedBetweenSuggestionsTakePart) {
    solver.suggestValue(window.width, 700);
    // With the window at the suggested 700, a 300 sidebar leaves the content 400, so the sidebar
    // == 150 wish is the one given up.
    Constraint wideSidebar = (sidebar.width == 300).withStrength(Strength(600));
    solver.addConstraint(wideSidebar);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(sidebar.width.value(), 300);
    EXPECT_DOUBLE_EQ(content.width.value(), 400);

    solver.suggestValue(window.width, 450);
    solver.updateVariables();
    // At 450, the content's required 200 minimum caps the sidebar at 250.
    EXPECT_DOUBLE_EQ(sidebar.width.value(), 250);

    solver.removeConstraint(wideSidebar);
    solver.updateVariables();
    // The edit variable still holds the last suggestion of 450, and once the 600 wish is gone the
    // sidebar returns to 150.
    EXPECT_DOUBLE_EQ(window.width.value(), 450);
    EXPECT_DOUBLE_EQ(sidebar.width.value(), 150);
}

TEST(LayoutEdit, SeveralEditVariablesMoveIndependently) {
    Frame view("view");
    Solver solver;
    solver.addConstraint(view.left >= 0);
    solver.addConstraint(view.width >= 10);
    solver.addEditVariable(view.left, Strength::strong());
    solver.addEditVariable(view.width, Strength::medium());
    struct Step {
        double left, width;
        double expectedLeft, expectedWidth;
    };
    // Each suggestion is clipped by its own required bound: -5 becomes 0 under left >= 0, and 5
    // becomes 10 under width >= 10.
    for (const Step& step : std::vector<Step>{{20, 100, 20, 100}, {-5, 50, 0, 50}, {30, 5, 30, 10}}) {
        solver.suggestValue(view.left, step.left);
        solver.suggestValue(view.width, step.width);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(view.left.value(), step.expectedLeft);
        EXPECT_DOUBLE_EQ(view.width.value(), step.expectedWidth);
        EXPECT_DOUBLE_EQ(view.right().value(), step.expectedLeft + step.expectedWidth);
    }
}

TEST(LayoutEdit, EditOfAVariableNoConstraintMentionsFollowsTheSuggestion) {
    Variable x("x");
    Solver solver;
    // No constraint mentions x, so the edit alone decides its value.
    solver.addEditVariable(x, Strength::weak());
    solver.suggestValue(x, 12.5);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 12.5);
}

}  // namespace
