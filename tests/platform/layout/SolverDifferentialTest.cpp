/*
 * Drives one Solver through a seeded random walk of constraint adds, removals and edit
 * suggestions. After every step it compares the values with a second Solver built from the
 * surviving constraints alone. RandomProblem owns the variables, their lowest-priority wishes and
 * the random stream. solveFromScratch replays the wishes plus the active list, with the latest
 * suggestion written as an ordinary constraint at the edit's strength. Both solvers write into the
 * same Variable objects, so each step copies the incremental values out before the fresh solve.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/layout/Solver.h"

using namespace layout;

namespace {

// Random edits of a small problem, each checked against a solver that is given the surviving
// constraints from scratch. Every variable has its own lowest-priority wish, each at a different
// priority, so whatever the other constraints are, the optimum is a single point and both
// solvers must find it.
class RandomProblem {
public:
    static constexpr int kVariables = 6;

    explicit RandomProblem(unsigned seed) : random_(seed) {
        for (int i = 0; i < kVariables; ++i) {
            variables_.emplace_back("v" + std::to_string(i));
            // Targets are (i * 13) % 40, so 0, 13, 26, 39, 12, 25. Their priorities run from 1.00
            // to 1.05, all below any random constraint's strength.
            wishes_.push_back((variables_[i] == (i * 13) % 40).withStrength(Strength(1.0 + 0.01 * i)));
        }
    }

    const std::vector<Variable>& variables() const { return variables_; }
    const std::vector<Constraint>& wishes() const { return wishes_; }

    Constraint next() {
        // A random constant plus one to three random terms; the same variable may be drawn more
        // than once.
        Expression expression(pick<double>({-40, -15, 0, 10, 25, 60}));
        int terms = 1 + static_cast<int>(random_() % 3);
        for (int i = 0; i < terms; ++i) {
            expression += pick<double>({-2, -1, -0.5, 0.5, 1, 3}) * variables_[random_() % kVariables];
        }
        Relation relation = pick({Relation::lessOrEqual, Relation::equal, Relation::greaterOrEqual});
        // Values 0 and 1 of random_() % 5 make two in five constraints required, and refusals can
        // only come from these.
        Strength strength = random_() % 5 < 2 ? Strength::required() : Strength(pick<double>({250, 500, 750, 900}));
        return Constraint(expression, relation, 0, strength);
    }

    // size must be non-zero; the test checks active.empty() before asking for a removal index.
    std::size_t index(std::size_t size) { return random_() % size; }
    double value() { return pick<double>({-30, 0, 12.5, 45, 80}); }

private:
    template <class T>
    T pick(std::initializer_list<T> choices) {
        // Every pick draws one number from the generator, so the same seed replays the same walk.
        return choices.begin()[random_() % choices.size()];
    }

    std::mt19937 random_;
    std::vector<Variable> variables_;
    std::vector<Constraint> wishes_;
};

std::vector<double> solveFromScratch(const RandomProblem& problem, const std::vector<Constraint>& active) {
    Solver solver;
    for (const Constraint& c : problem.wishes()) solver.addConstraint(c);
    for (const Constraint& c : active) solver.addConstraint(c);
    solver.updateVariables();
    std::vector<double> values;
    for (const Variable& v : problem.variables()) values.push_back(v.value());
    return values;
}

TEST(LayoutDifferential, IncrementalChangesMatchSolvingFromScratch) {
    int refused = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        RandomProblem problem(seed);
        Solver solver;
        for (const Constraint& c : problem.wishes()) solver.addConstraint(c);
        // The edit variable's current target, as a plain constraint for the fresh solver.
        const Variable& edited = problem.variables()[0];
        solver.addEditVariable(edited, Strength(600));
        std::vector<Constraint> active;
        Constraint editTarget = (edited == 0).withStrength(Strength(600));

        for (int step = 0; step < 100; ++step) {
            std::string what;
            // Outcomes 0 and 1 both add, so about half the steps add; 2 removes and 3 suggests.
            switch (problem.index(4)) {
            case 0:
            case 1: {
                Constraint c = problem.next();
                what = "add " + c.description();
                try {
                    solver.addConstraint(c);
                    // Only accepted constraints enter the list the fresh solver replays. So a
                    // refused one must also have left the incremental solver unchanged.
                    active.push_back(c);
                } catch (const UnsatisfiableConstraint&) {
                    ++refused;
                }
                break;
            }
            case 2:
                // Nothing to remove: continue skips this step's comparison and goes on to the next
                // step.
                if (active.empty()) continue;
                {
                    std::size_t i = problem.index(active.size());
                    what = "remove " + active[i].description();
                    solver.removeConstraint(active[i]);
                    active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            case 3: {
                double value = problem.value();
                what = "suggest " + std::to_string(value);
                solver.suggestValue(edited, value);
                // The fresh solver has no edit variable, so the suggestion is replayed as an
                // equality at the same 600 strength.
                editTarget = (edited == value).withStrength(Strength(600));
                break;
            }
            }
            solver.updateVariables();
            std::vector<double> incremental;
            for (const Variable& v : problem.variables()) incremental.push_back(v.value());

            std::vector<Constraint> expected = active;
            expected.push_back(editTarget);
            std::vector<double> fresh = solveFromScratch(problem, expected);
            for (std::size_t i = 0; i < fresh.size(); ++i) {
                // ASSERT stops at the first mismatch; the message names the seed, step, action and
                // variable.
                ASSERT_NEAR(incremental[i], fresh[i], 1e-6)
                    << "seed " << seed << ", step " << step << " (" << what << "), variable v" << i;
            }
        }
    }
    // The walks must have met conflicts, or the refusal path went untested.
    EXPECT_GT(refused, 0);
}

}  // namespace
