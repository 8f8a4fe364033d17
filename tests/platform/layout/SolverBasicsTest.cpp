/*
 * Checks the solver's answers on small problems worked out by hand. Each test adds constraints to
 * a Solver, calls updateVariables, and then reads the values written back into each Variable.
 * Table cases get a fresh Solver and fresh variables for each row. The ViewChain fixture rebuilds
 * its three-view row before every test, so each test starts from the same required margins and
 * weak width preferences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/layout/LayoutTesting.h"

using namespace layout;

namespace {

const Strength weak = Strength::weak();
const Strength medium = Strength::medium();

TEST(LayoutSolver, SolvesEqualitiesAndInequalitiesBetweenTwoVariables) {
    struct Case {
        std::string name;
        // Built for each run from that run's own variables, so a case's constraints never refer to
        // another case's x or y.
        std::function<std::vector<Constraint>(const Variable& x, const Variable& y)> constraints;
        double x, y;
    };
    std::vector<Case> cases = {
        {"equalities pin both", [](auto& x, auto& y) { return std::vector{x == 10, y == x + 5}; }, 10, 15},
        {"multiplier and sum", [](auto& x, auto& y) { return std::vector{y == 2 * x, x + y == 30}; }, 10, 20},
        {"lower bound leaves a preference alone",
         [](auto& x, auto& y) { return std::vector{x >= 10, (x == 20).withStrength(weak), y == 0}; }, 20, 0},
        {"lower bound stops a preference",
         [](auto& x, auto& y) { return std::vector{x >= 10, (x == 5).withStrength(weak), y == 0}; }, 10, 0},
        {"upper bound stops a preference",
         [](auto& x, auto& y) { return std::vector{x <= 10, (x == 20).withStrength(weak), y == 0}; }, 10, 0},
        {"inequality between variables",
         [](auto& x, auto& y) { return std::vector{x <= y - 10, y == 50, (x == 100).withStrength(weak)}; }, 40, 50},
        {"shared slack goes to the higher priority",
         [](auto& x, auto& y) {
             // Under x + y <= 100 the two wishes cannot both hold. The medium x == 80 is met in
             // full, and y takes the 20 that is left rather than 50.
             return std::vector{x + y <= 100, x >= 0, y >= 0, (x == 80).withStrength(medium),
                                (y == 50).withStrength(weak)};
         },
         80, 20},
        {"negative values are allowed", [](auto& x, auto& y) { return std::vector{x == -5, y == x * 3}; }, -5, -15},
    };
    for (const Case& c : cases) {
        // Fresh variables and solver for each row, so constraints from an earlier case cannot leak
        // into this one.
        Variable x("x"), y("y");
        Solver solver;
        for (const Constraint& constraint : c.constraints(x, y)) solver.addConstraint(constraint);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), c.x) << c.name;
        EXPECT_DOUBLE_EQ(y.value(), c.y) << c.name;
    }
}

TEST(LayoutSolver, OnlyUpdateVariablesWritesValues) {
    Variable x("x");
    Solver solver;
    solver.addConstraint(x == 42);
    // Adding a constraint leaves the variable at its initial 0; only updateVariables writes the
    // 42.
    EXPECT_EQ(x.value(), 0.0);
    solver.updateVariables();
    EXPECT_EQ(x.value(), 42.0);
}

// Three views in a row inside a 300-point container: 10-point margins, 8-point gaps, widths
// equal by preference and at least 50.
class ViewChain : public ::testing::Test {
protected:
    void SetUp() override {
        // Required parts of the row: a starts 10 in, c ends 10 before the container's right edge,
        // and each view starts 8 after the one before. So the three widths must add up to 300 - 20
        // - 16 = 264.
        for (const Constraint& c : {container.left == 0, container.width == 300, a.left == container.left + 10,
                                    b.left == a.right() + 8, c.left == b.right() + 8,
                                    c.right() == container.right() - 10, a.width >= 50}) {
            solver.addConstraint(c);
        }
        // Weak equalities chain a to b and b to c. With nothing else pulling, all three get 264 /
        // 3 = 88.
        solver.addConstraint((a.width == b.width).withStrength(weak));
        solver.addConstraint((b.width == c.width).withStrength(weak));
    }

    Frame container{"container"}, a{"a"}, b{"b"}, c{"c"};
    Solver solver;
};

TEST_F(ViewChain, SharesTheRoomByWeakPreference) {
    solver.updateVariables();
    double width = (300 - 2 * 10 - 2 * 8) / 3.0;
    EXPECT_DOUBLE_EQ(a.width.value(), width);
    EXPECT_DOUBLE_EQ(b.width.value(), width);
    EXPECT_DOUBLE_EQ(c.width.value(), width);
    // b starts after a's 10-point margin, a's 88 points and one 8-point gap, which gives 106.
    EXPECT_DOUBLE_EQ(b.left.value(), 10 + width + 8);
    EXPECT_DOUBLE_EQ(c.left.value() + c.width.value(), 290);
}

TEST_F(ViewChain, RequiredWidthOverridesThePreferenceAndRemovingItRestoresTheLayout) {
    solver.updateVariables();
    double before = b.width.value();

    Constraint wide = (a.width == 120).withDescription("a.width == 120");
    solver.addConstraint(wide);
    solver.updateVariables();
    // b and c share the 144 points left; equal to each other costs less than equal to a.
    EXPECT_DOUBLE_EQ(a.width.value(), 120);
    // b = c = 72 leaves a weighted error of 48 on a == b and none on b == c. b = 96, c = 48 would
    // cost 24 + 48 = 72.
    EXPECT_DOUBLE_EQ(b.width.value(), 72);
    EXPECT_DOUBLE_EQ(c.width.value(), 72);

    // Without the required width, a goes back to the weak preferences, so all three return to the
    // 88 read earlier.
    solver.removeConstraint(wide);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(a.width.value(), before);
    EXPECT_DOUBLE_EQ(b.width.value(), before);
    EXPECT_DOUBLE_EQ(c.width.value(), before);
}

TEST_F(ViewChain, LowerBoundHoldsWhenTheContainerShrinks) {
    // This required minimum is above the shared 88. a stays at exactly 100, because any more would
    // only widen its gap to b and c, which share the other 164 points.
    solver.addConstraint(a.width >= 100);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(a.width.value(), 100);
    EXPECT_DOUBLE_EQ(b.width.value() + c.width.value(), 300 - 20 - 16 - 100);
}

TEST(LayoutSolver, CentresAViewInItsContainer) {
    Frame container("container"), label("label");
    Solver solver;
    for (const Constraint& c :
         {container.left == 0, container.top == 0, container.width == 300, container.height == 200,
          label.centerX() == container.centerX(), label.centerY() == container.centerY() + 10,
          label.width == 100, label.height == 20}) {
        solver.addConstraint(c);
    }
    solver.updateVariables();
    // Centre x of 150 minus half of 100 gives left 100. Centre y of 100 plus the 10-point offset,
    // minus half of 20, gives top 100.
    EXPECT_DOUBLE_EQ(label.left.value(), 100);
    EXPECT_DOUBLE_EQ(label.top.value(), 100);
}

TEST(LayoutSolver, ContainerTakesTheHeightOfItsStackedChildren) {
    // A window sized by its content: it prefers to be small, its children stack from the top with
    // margins, and it has a minimum height.
    Frame window("window"), icon("icon"), message("message");
    Solver solver;
    for (const Constraint& c : {window.top == 0, icon.top == window.top + 20, icon.height == 30,
                                message.top == icon.bottom() + 12, message.height >= 0,
                                window.bottom() >= message.bottom() + 25, window.height >= 100}) {
        solver.addConstraint(c);
    }
    // Pulls the window down to the larger of its two lower bounds: the message's bottom plus 25,
    // or the 100 minimum.
    solver.addConstraint((window.height == 0).withStrength(weak));
    // The message wants its intrinsic height: hugging keeps it from growing, compression
    // resistance from shrinking.
    Constraint hugging = (message.height <= 50).withStrength(Strength(250));
    Constraint compression = (message.height >= 50).withStrength(Strength(750));
    // Kept in named variables because the removal further down needs these same Constraint
    // objects.
    solver.addConstraint(hugging);
    solver.addConstraint(compression);
    solver.updateVariables();
    // The message starts at 20 + 30 + 12 = 62 and ends at 112 with its height of 50, so the
    // window's bottom is held at 137.
    EXPECT_DOUBLE_EQ(window.height.value(), 20 + 30 + 12 + 50 + 25);
    EXPECT_DOUBLE_EQ(message.top.value(), 62);

    // A shorter message: the minimum height wins and the message keeps its size.
    solver.removeConstraint(hugging);
    solver.removeConstraint(compression);
    solver.addConstraint((message.height <= 5).withStrength(Strength(250)));
    solver.addConstraint((message.height >= 5).withStrength(Strength(750)));
    solver.updateVariables();
    // A 5-point message needs only 62 + 5 + 25 = 92, which is below the required 100.
    EXPECT_DOUBLE_EQ(window.height.value(), 100);
    EXPECT_DOUBLE_EQ(message.height.value(), 5);
}

}  // namespace
