#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/layout/LayoutTesting.h"

using namespace layout;

namespace {

// A constant that changes often, held as an edit variable `k` of a required equality at the
// highest strength below required: each suggestion moves what the equality ties to k, no
// preference can hold k back, and only a required constraint can, when the suggestion conflicts
// with it; k then shows how far the suggestion could go.
TEST(LayoutConstantEdit, SuggestedConstantsWinOverPreferencesAndStopAtRequiredBounds) {
    Frame view("view");
    Variable indent("indent");
    Solver solver;
    solver.addConstraint(view.left == indent);
    solver.addConstraint(view.width == 100);
    solver.addConstraint(view.right() <= 300);
    solver.addConstraint((view.left == 50).withStrength(Strength(999)));
    solver.addEditVariable(indent, Strength(std::nextafter(Strength::kRequiredPriority, 0.0)));

    struct Step {
        double suggested;
        double left;
    };
    for (const Step& step : std::vector<Step>{{20, 20}, {150, 150}, {250, 200}, {-30, -30}, {200, 200}}) {
        solver.suggestValue(indent, step.suggested);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(view.left.value(), step.left) << step.suggested;
        EXPECT_DOUBLE_EQ(indent.value(), step.left) << step.suggested;
        EXPECT_DOUBLE_EQ(view.right().value(), step.left + 100) << step.suggested;
    }
}

}  // namespace
