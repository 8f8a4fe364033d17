#pragma once

// What the solver minimises: for every priority in use, the sum of the error symbols of the
// constraints of that priority, kept as one row over the current parametric symbols. The rows are
// compared lexicographically, highest priority first; a symbol's "cost" is the vector of its
// coefficients in those rows. Minimising in that order makes a higher priority win over any number
// of lower ones.

#include <vector>

#include "platform/layout/Row.h"

namespace layout {

class Objective {
public:
    // The row of a priority, made on first use; each call counts one more user of the level.
    Row& acquire(double priority);
    // The row of a priority in use.
    Row& level(double priority);
    // One user fewer; a level without users goes.
    void release(double priority);

    // Keeps every level in step with a pivot or a new basic row.
    void substitute(Symbol symbol, const Row& row);
    void remove(Symbol symbol);

    // The symbol whose increase would lower the objective, smallest first (Bland's rule, which
    // keeps the simplex from cycling on the degenerate rows layout problems are full of); an
    // invalid symbol when the objective is at its minimum.
    Symbol entering() const;

    // Whether the cost of `a` divided by `aScale` is lexicographically below that of `b` divided by
    // `bScale`, beyond rounding: the dual simplex's ratio test.
    bool ratioLess(Symbol a, double aScale, Symbol b, double bScale) const;

private:
    struct Level {
        double priority;
        int users;
        Row row;
    };
    std::vector<Level>::iterator find(double priority);
    // Whether the symbol has a cost at some level above `level`.
    bool decidedAbove(Symbol symbol, const Level& level) const;

    // Highest priority first.
    std::vector<Level> levels_;
};

}  // namespace layout
