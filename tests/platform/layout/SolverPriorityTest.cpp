/*
 * Checks how the layout solver weighs constraints of different strengths. Each test builds a fresh
 * Solver, adds constraints, calls updateVariables and reads the variable values. The tests cover
 * five rules: one constraint of higher priority wins however many lower ones oppose it; the result
 * does not depend on the order of adding; errors within one priority add up, scaled by the
 * expression's coefficients; removing the winner lets the next priority decide; and a required
 * bound caps a preference of any strength.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/layout/LayoutTesting.h"

using namespace layout;

namespace {

// The last case shows that half a point of priority is enough: twenty misses of 10 at priority 250
// still lose to one constraint at 250.5.
TEST(LayoutPriority, OneHigherPriorityBeatsAnyNumberOfLowerOnes) {
    struct Case {
        double high, low;
        int lowCount;
    };
    std::vector<Case> cases = {
        {Strength::strong().priority(), Strength::weak().priority(), 200},
        {Strength::strong().priority(), Strength::medium().priority(), 1},
        {251, 250, 100},
        {999, 1, 50},
        {250.5, 250, 20},
    };
    for (const Case& c : cases) {
        Variable x("x");
        Solver solver;
        // Each copy is its own constraint, so at x = 0 the low side misses by 10 once per copy;
        // 200 weak copies miss by 2000 in all and still lose.
        for (int i = 0; i < c.lowCount; ++i) solver.addConstraint((x == 10).withStrength(Strength(c.low)));
        solver.addConstraint((x == 0).withStrength(Strength(c.high)));
        solver.updateVariables();
        // The streamed message names the failing case, since the loop hides which one failed.
        EXPECT_DOUBLE_EQ(x.value(), 0) << c.high << " against " << c.lowCount << " x " << c.low;
    }
}

TEST(LayoutPriority, OutcomeDoesNotDependOnTheOrderOfAdding) {
    Variable x("x");
    Constraint strong = (x == 2).withStrength(Strength::strong());
    Constraint medium = (x == 1).withStrength(Strength::medium());
    // The same two Constraint objects go into a fresh solver in both orders, so only the order
    // differs between runs.
    for (const auto& order : {std::vector{strong, medium}, std::vector{medium, strong}}) {
        Solver solver;
        for (const Constraint& c : order) solver.addConstraint(c);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), 2);
    }
}

TEST(LayoutPriority, ErrorsOfOnePriorityAddUpInPointsOfTheirExpressions) {
    Variable x("x"), y("y");
    Solver solver;
    // Two weak wishes for 10 outweigh one for 0.
    solver.addConstraint((x == 0).withStrength(Strength::weak()));
    // With x = 10 the total miss is 10, from the one wish for 0; with x = 0 it is 20, from the two
    // wishes for 10.
    solver.addConstraint((x == 10).withStrength(Strength::weak()));
    solver.addConstraint((x == 10).withStrength(Strength::weak()));
    // 2y == 0 misses by two points for every point of y, so it outweighs y == 10.
    solver.addConstraint((2 * y == 0).withStrength(Strength::weak()));
    solver.addConstraint((y == 10).withStrength(Strength::weak()));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
    EXPECT_DOUBLE_EQ(y.value(), 0);
}

// A single solver is kept throughout, so each removal must leave the remaining constraints in
// force.
TEST(LayoutPriority, RemovingTheWinnerHandsTheOutcomeToTheNextPriority) {
    Variable x("x");
    Solver solver;
    Constraint strong = (x == 2).withStrength(Strength::strong());
    Constraint medium = (x == 1).withStrength(Strength::medium());
    Constraint weak = (x == 0).withStrength(Strength::weak());
    // The weak constraint is added first, so ending at 0 shows that it outlived the two stronger
    // ones.
    for (const Constraint& c : {weak, strong, medium}) solver.addConstraint(c);
    std::vector<double> seen;
    // The value is read before each removal, so seen gets 2 while strong is present and 1 once
    // only medium and weak remain.
    for (const Constraint& c : {strong, medium}) {
        solver.updateVariables();
        seen.push_back(x.value());
        solver.removeConstraint(c);
    }
    // Only weak is left at this point, which gives the final 0.
    solver.updateVariables();
    seen.push_back(x.value());
    EXPECT_EQ(seen, (std::vector<double>{2, 1, 0}));
}

// A label with intrinsic width 60 pinned at the left of a container, its trailing edge wanting
// the container's trailing edge.
TEST(LayoutPriority, HuggingAndCompressionResistanceAgainstOtherPriorities) {
    // hugging weighs width <= 60, compression weighs width >= 60, and stretch wants width to equal
    // containerWidth, because both left edges sit at 0.
    struct Case {
        std::string name;
        double containerWidth;
        double hugging, compression, stretch;
        double expectedWidth;
    };
    std::vector<Case> cases = {
        {"hugging above the stretch keeps the intrinsic width", 100, 750, 750, 500, 60},
        {"stretch above hugging fills the container", 100, 250, 750, 500, 100},
        {"compression above the stretch keeps the intrinsic width", 40, 250, 750, 500, 60},
        {"stretch above compression squeezes the label", 40, 250, 400, 500, 40},
    };
    // For example, the fourth case has container 40, compression 400 and stretch 500; the stronger
    // stretch wins, so the width drops to 40.
    for (const Case& c : cases) {
        Frame container("container"), label("label");
        Solver solver;
        // These three carry no strength and are not weighed against the cases' priorities; they
        // fix the container and where the label starts.
        solver.addConstraint(container.left == 0);
        solver.addConstraint(container.width == c.containerWidth);
        solver.addConstraint(label.left == container.left);
        solver.addConstraint((label.width <= 60).withStrength(Strength(c.hugging)));
        solver.addConstraint((label.width >= 60).withStrength(Strength(c.compression)));
        solver.addConstraint((label.right() == container.right()).withStrength(Strength(c.stretch)));
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(label.width.value(), c.expectedWidth) << c.name;
    }
}

// The label starts at 10 in a container 40 wide, so label.right() <= container.right() allows at
// most 30. The 999 wish for 60 cannot push past that bound.
TEST(LayoutPriority, RequiredBoundBeatsEveryPreference) {
    Frame container("container"), label("label");
    Solver solver;
    solver.addConstraint(container.left == 0);
    solver.addConstraint(container.width == 40);
    solver.addConstraint(label.left == container.left + 10);
    solver.addConstraint(label.right() <= container.right());
    solver.addConstraint((label.width >= 60).withStrength(Strength(999)));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(label.width.value(), 30);
}

}  // namespace
