/*
 * Checks that incremental changes reach the same solution as solving once. A twelve-view grid is
 * solved in SetUp and its values kept. Tests then remove and re-add constraints, reverse their
 * order, repeat identical calls or reset, and compare all 52 variable values with the kept ones.
 * The last tests add one required equality several ways, or imply it with two inequalities, and
 * check when removals release x.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "tests/platform/layout/LayoutTesting.h"

using namespace layout;

namespace {

// Twelve views in rows of three inside a container: fixed margins and gaps, preferred sizes that
// differ per view, a container wide enough for every preferred width and exactly as tall as its
// rows. Every variable has one optimal value, whatever order the constraints come in.
struct Grid {
    static constexpr int kColumns = 3;
    static constexpr int kViews = 12;

    // The last row prefers 143 + 150 + 157 = 450 points. Adding 20 of margins and 16 of gaps gives
    // 486, which fits in 500, so no width preference has to give.
    Grid() {
        for (int i = 0; i < kViews; ++i) views.emplace_back("view" + std::to_string(i));
        add(container.left == 0);
        add(container.top == 0);
        add(container.width == 500);
        add((container.height == 0).withStrength(Strength::weak()));
        for (int i = 0; i < kViews; ++i) {
            const Frame& view = views[i];
            bool firstColumn = i % kColumns == 0;
            add(firstColumn ? view.left == container.left + 10 : view.left == views[i - 1].right() + 8);
            // The first row starts 10 down; every later view sits 6 below the view one row up in
            // the same column.
            add(i < kColumns ? view.top == container.top + 10 : view.top == views[i - kColumns].bottom() + 6);
            if (i % kColumns == kColumns - 1) add(view.right() <= container.right() - 10);
            add(view.width >= 40);
            // Each view wants its own width, 80 + 7 * i, so view 4 wants 108.
            add((view.width == 80 + 7 * i).withStrength(Strength::weak()));
            add((view.height == 20 + i % 4).withStrength(Strength::strong()));
        }
        // Together with the weak container.height == 0, this puts the container's bottom exactly
        // 10 below the last view.
        add(container.bottom() >= views.back().bottom() + 10);
    }

    void add(const Constraint& c) { constraints.push_back(c); }

    std::vector<Variable> variables() const {
        // Container first, then each view's left, top, width and height: 4 + 12 * 4 = 52 values,
        // the order expectNear indexes.
        std::vector<Variable> all = {container.left, container.top, container.width, container.height};
        for (const Frame& v : views) all.insert(all.end(), {v.left, v.top, v.width, v.height});
        return all;
    }
    std::vector<double> values() const {
        std::vector<double> out;
        for (const Variable& v : variables()) out.push_back(v.value());
        return out;
    }

    Frame container{"container"};
    std::deque<Frame> views;
    std::vector<Constraint> constraints;
};

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& context) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << context << " #" << i;
}

class LayoutIncremental : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Constraint& c : grid.constraints) solver.addConstraint(c);
        solver.updateVariables();
        solved = grid.values();
    }

    Grid grid;
    Solver solver;
    std::vector<double> solved;
};

TEST_F(LayoutIncremental, GridSolutionMeetsItsConstraints) {
    const Frame& last = grid.views.back();
    EXPECT_DOUBLE_EQ(grid.views[1].left.value(), 10 + 80 + 8);
    EXPECT_DOUBLE_EQ(grid.views[4].width.value(), 80 + 28);
    EXPECT_DOUBLE_EQ(grid.views[5].height.value(), 21);
    // Each view sits under the one above it; heights cycle 20, 21, 22, 23 (views 2, 5 and 8 above).
    EXPECT_DOUBLE_EQ(last.top.value(), 10 + (22 + 6) + (21 + 6) + (20 + 6));
    // View 11 starts at 91 and is 23 tall (11 % 4 = 3), so the container is 91 + 23 + 10 = 124
    // tall.
    EXPECT_DOUBLE_EQ(grid.container.height.value(), last.top.value() + last.height.value() + 10);
}

TEST_F(LayoutIncremental, RemovingAndAddingBackAnyConstraintRestoresTheSolution) {
    for (std::size_t i = 0; i < grid.constraints.size(); ++i) {
        const Constraint& c = grid.constraints[i];
        // One constraint at a time goes out and back in; the solver is re-solved only after it is
        // back.
        solver.removeConstraint(c);
        EXPECT_FALSE(solver.hasConstraint(c));
        solver.addConstraint(c);
        solver.updateVariables();
        expectNear(grid.values(), solved, c.description());
    }
}

TEST_F(LayoutIncremental, RemovingAConstraintReleasesWhatItHeld) {
    const Frame& view = grid.views[0];
    // Required, so it overrides view 0's weak 80, and view 1 then starts at 10 + 200 + 8 = 218.
    Constraint wide = view.width == 200;
    solver.addConstraint(wide);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(grid.views[1].left.value(), 10 + 200 + 8);
    solver.removeConstraint(wide);
    solver.updateVariables();
    expectNear(grid.values(), solved, "after removal");
}

TEST_F(LayoutIncremental, SolutionDoesNotDependOnTheOrderOfAdding) {
    Grid reversed;
    // A separate Grid has its own variables, so solving it leaves the fixture's variables, and
    // solved, alone.
    std::reverse(reversed.constraints.begin(), reversed.constraints.end());
    Solver other;
    for (const Constraint& c : reversed.constraints) other.addConstraint(c);
    other.updateVariables();
    expectNear(reversed.values(), solved, "reversed");
}

TEST_F(LayoutIncremental, SameCallsGiveBitIdenticalResults) {
    auto run = [](Grid& grid) {
        Solver solver;
        for (const Constraint& c : grid.constraints) solver.addConstraint(c);
        solver.addEditVariable(grid.container.width, Strength::strong());
        for (double width : {420.0, 377.5, 610.25}) solver.suggestValue(grid.container.width, width);
        // Index 7 is view 0's weak width wish. Before it come the four container constraints and
        // view 0's left, top and minimum width.
        solver.removeConstraint(grid.constraints[7]);
        solver.updateVariables();
        return grid.values();
    };
    Grid first, second;
    // EXPECT_EQ on doubles: the two runs must agree bit for bit, not within a tolerance.
    EXPECT_EQ(run(first), run(second));
}

TEST_F(LayoutIncremental, ResetForgetsEverythingButTheValues) {
    solver.reset();
    for (const Constraint& c : grid.constraints) EXPECT_FALSE(solver.hasConstraint(c));
    solver.updateVariables();
    // Exact equality: reset keeps the values last written, and updateVariables on the emptied
    // solver leaves them as they are.
    EXPECT_EQ(grid.values(), solved);

    for (const Constraint& c : grid.constraints) solver.addConstraint(c);
    solver.updateVariables();
    expectNear(grid.values(), solved, "after reset");
}

TEST(LayoutRedundant, RepeatedRequiredEqualitiesAreAcceptedAndRemovable) {
    Variable x("x"), y("y");
    Solver solver;
    Constraint first = x == 10;
    Constraint again = x == 10;
    Constraint implied = 2 * x == 20;
    for (const Constraint& c : {first, again, implied}) solver.addConstraint(c);
    solver.addConstraint(y >= x);
    solver.addConstraint((y == 0).withStrength(Strength::weak()));
    // While any copy of x == 10 remains, x stays 10, and y >= x together with y's weak wish for 0
    // keeps y at 10.
    for (const Constraint& c : {again, first}) {
        solver.removeConstraint(c);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), 10);
        EXPECT_DOUBLE_EQ(y.value(), 10);
    }
    solver.removeConstraint(implied);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 0);
    // With x unconstrained, y reaches its weak 0, and x is known only to be at most y.
    EXPECT_LE(x.value(), y.value());
}

TEST(LayoutRedundant, EqualityImpliedByTwoInequalitiesSurvivesAnyOrderOfRemoval) {
    struct Case {
        std::vector<int> removalOrder;  // 0: x >= 10, 1: x <= 10, 2: x == 10
        std::vector<double> expected;   // x after each removal, with a weak wish for 50
    };
    // x leaves 10 as soon as x <= 10 and x == 10 are both gone. In order 1, 2, 0, that happens
    // after the second removal, because the remaining x >= 10 lets the weak 50 win.
    std::vector<Case> cases = {
        {{0, 1, 2}, {10, 10, 50}},
        {{2, 0, 1}, {10, 10, 50}},
        {{1, 2, 0}, {10, 50, 50}},
        {{2, 1, 0}, {10, 50, 50}},
    };
    for (const Case& c : cases) {
        Variable x("x");
        Solver solver;
        std::vector<Constraint> constraints = {x >= 10, x <= 10, x == 10};
        for (const Constraint& constraint : constraints) solver.addConstraint(constraint);
        solver.addConstraint((x == 50).withStrength(Strength::weak()));
        std::vector<double> seen;
        for (int index : c.removalOrder) {
            solver.removeConstraint(constraints[index]);
            solver.updateVariables();
            seen.push_back(x.value());
        }
        EXPECT_EQ(seen, c.expected) << testing::PrintToString(c.removalOrder);
    }
}

}  // namespace
