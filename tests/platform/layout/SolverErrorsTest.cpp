/*
 * Checks how the solver refuses input. Conflicting required constraints raise
 * UnsatisfiableConstraint, naming the refused constraint and the earlier required constraints it
 * clashes with. Misused add, remove and edit calls raise SolverError with an exact message. After
 * each refusal the tests read the variables again and add a compatible constraint, showing that
 * the refused call left the solver's state and values untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/layout/LayoutTesting.h"

using namespace layout;

namespace {

// Turns constraints into their description strings, in order, so conflict lists can be compared as
// plain vectors.
std::vector<std::string> descriptions(const std::vector<Constraint>& constraints) {
    std::vector<std::string> out;
    for (const Constraint& c : constraints) out.push_back(c.description());
    return out;
}

TEST(LayoutUnsatisfiable, NamesTheConflictingRequiredConstraintsAndLeavesTheSolverAsItWas) {
    struct Case {
        std::string name;
        // Added first; the last one of `build` is the one that must be refused.
        std::function<std::vector<Constraint>(const Variable& x, const Variable& y)> build;
        std::vector<std::string> conflicts;
    };
    // In the fourth case y >= 0 is not listed, because it plays no part in the clash. y == x + 5
    // is described in its moved form, y - x == 5. A constraint that is impossible alone, 1 == 2,
    // reports an empty list.
    std::vector<Case> cases = {
        {"two values", [](auto& x, auto&) { return std::vector{x == 10, x == 20}; }, {"x == 10"}},
        {"empty range", [](auto& x, auto&) { return std::vector{x >= 10, x <= 5}; }, {"x >= 10"}},
        {"equality outside a bound", [](auto& x, auto&) { return std::vector{x <= 5, x == 10}; }, {"x <= 5"}},
        {"through another variable",
         [](auto& x, auto& y) { return std::vector{x == 10, y == x + 5, y >= 0, y == 20}; },
         {"x == 10", "y - x == 5"}},
        {"bounds on a sum", [](auto& x, auto& y) { return std::vector{x >= 10, y >= 10, x + y <= 15}; },
         {"x >= 10", "y >= 10"}},
        {"impossible on its own", [](auto&, auto&) { return std::vector{Expression(1) == 2}; }, {}},
    };
    for (const Case& c : cases) {
        Variable x("x"), y("y"), unrelated("unrelated");
        Solver solver;
        // A required constraint on another variable and a weak wish on x; neither may appear among
        // the conflicts.
        solver.addConstraint(unrelated == 7);
        solver.addConstraint((x == 3).withStrength(Strength::weak()));
        std::vector<Constraint> constraints = c.build(x, y);
        Constraint refused = constraints.back();
        constraints.pop_back();
        for (const Constraint& constraint : constraints) solver.addConstraint(constraint);
        solver.updateVariables();
        // Values from before the refusal, compared afterwards to show that nothing moved.
        double x0 = x.value(), y0 = y.value();

        try {
            solver.addConstraint(refused);
            ADD_FAILURE() << c.name << ": accepted";
            continue;
        } catch (const UnsatisfiableConstraint& e) {
            // The exception must hand back the refused constraint, compared with isSameAs against
            // the one passed in.
            EXPECT_TRUE(e.constraint().isSameAs(refused)) << c.name;
            EXPECT_EQ(descriptions(e.conflicts()), c.conflicts) << c.name;
            std::string message = e.what();
            EXPECT_NE(message.find("addConstraint"), std::string::npos) << message;
            // The message puts each description in double quotes, for the refused constraint and
            // for every conflict.
            EXPECT_NE(message.find('"' + refused.description() + '"'), std::string::npos) << message;
            for (const std::string& conflict : c.conflicts) {
                EXPECT_NE(message.find('"' + conflict + '"'), std::string::npos) << message;
            }
            EXPECT_EQ(message.find("unrelated"), std::string::npos) << message;
        }

        EXPECT_FALSE(solver.hasConstraint(refused)) << c.name;
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), x0) << c.name;
        EXPECT_DOUBLE_EQ(y.value(), y0) << c.name;
        // Still usable: a compatible constraint goes in and takes effect.
        Variable z("z");
        solver.addConstraint(z == unrelated + 1);
        solver.updateVariables();
        // unrelated is still 7, so z must come out at 8.
        EXPECT_DOUBLE_EQ(z.value(), 8) << c.name;
        EXPECT_DOUBLE_EQ(x.value(), x0) << c.name;
    }
}

TEST(LayoutUnsatisfiable, RefusedConstraintGoesInOnceItsConflictIsRemoved) {
    Variable x("x");
    Solver solver;
    Constraint ten = (x == 10).withDescription("label.leading == superview.leading + 10");
    Constraint twenty = (x == 20).withDescription("label.leading == superview.leading + 20");
    solver.addConstraint(ten);
    EXPECT_THROW(solver.addConstraint(twenty), UnsatisfiableConstraint);
    solver.removeConstraint(ten);
    solver.addConstraint(twenty);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 20);
    // Refusal depends on the current set: with ten removed, twenty goes in, and then ten is the
    // one refused.
    EXPECT_THROW(solver.addConstraint(ten), UnsatisfiableConstraint);
}

TEST(LayoutUnsatisfiable, NonRequiredConflictsAreSettledByPriority) {
    Variable x("x");
    Solver solver;
    solver.addConstraint(x >= 10);
    // Non-required constraints never throw here. At updateVariables the required x >= 10 beats
    // both the 999 x <= 5 and the weak 20, leaving 10.
    EXPECT_NO_THROW(solver.addConstraint((x <= 5).withStrength(Strength(999))));
    EXPECT_NO_THROW(solver.addConstraint((x == 20).withStrength(Strength::weak())));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
}

TEST(LayoutSolverErrors, MisusesThrowNamingTheConstraintOrVariable) {
    Variable x("x"), notEdited("notEdited");
    Solver solver;
    Constraint c = (x == 1).withDescription("the constraint");
    solver.addConstraint(c);
    solver.addEditVariable(x, Strength::strong());

    struct Case {
        std::string name;
        std::function<void()> call;
        std::string message;
    };
    // Each message names the method, then the quoted description or variable name. The
    // unknown-constraint case builds a fresh x == 1 with the same terms as c; it was never added,
    // so it is reported under its own default description.
    std::vector<Case> cases = {
        {"duplicate constraint", [&] { solver.addConstraint(c); },
         "layout::Solver::addConstraint: \"the constraint\" has already been added"},
        {"unknown constraint", [&] { solver.removeConstraint(x == 1); },
         "layout::Solver::removeConstraint: \"x == 1\" has not been added"},
        {"duplicate edit variable", [&] { solver.addEditVariable(x, Strength::weak()); },
         "layout::Solver::addEditVariable: \"x\" is already an edit variable"},
        {"suggestion for an unknown edit variable", [&] { solver.suggestValue(notEdited, 1); },
         "layout::Solver::suggestValue: \"notEdited\" is not an edit variable"},
        {"removal of an unknown edit variable", [&] { solver.removeEditVariable(notEdited); },
         "layout::Solver::removeEditVariable: \"notEdited\" is not an edit variable"},
    };
    for (const Case& e : cases) {
        try {
            e.call();
            ADD_FAILURE() << e.name << ": no exception";
        } catch (const SolverError& error) {
            EXPECT_EQ(std::string(error.what()), e.message) << e.name;
        }
    }
    // A required edit strength is refused with std::invalid_argument, outside the SolverError
    // cases, and the variable is not registered.
    EXPECT_THROW(solver.addEditVariable(notEdited, Strength::required()), std::invalid_argument);
    EXPECT_FALSE(solver.hasEditVariable(notEdited));

    // None of the refused calls changed anything.
    solver.suggestValue(x, 5);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 1);
    EXPECT_TRUE(solver.hasConstraint(c));
}

}  // namespace
