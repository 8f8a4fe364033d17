#pragma once

// One row of the simplex tableau: a constant plus a sparse linear combination of symbols. As a
// tableau row it reads `basic = constant + sum(coefficient * symbol)`; while a constraint is being
// added it reads `0 = constant + sum(...)`. Cells are kept sorted by symbol, so that merging two
// rows is one linear pass and every result is independent of hashing or allocation order.

#include <vector>

#include "platform/layout/Symbol.h"

namespace layout {

// Coefficients whose magnitude is below this are taken to be zero and dropped from a row. Layout
// quantities are points and multipliers near 1, so anything this small is rounding left over from
// eliminating a symbol, and keeping it would let later pivots divide by noise.
inline constexpr double kEpsilon = 1.0e-8;

inline bool nearZero(double value) { return value < kEpsilon && value > -kEpsilon; }

struct Cell {
    Symbol symbol;
    double coefficient;
};

class Row {
public:
    explicit Row(double constant = 0.0) : constant_(constant) {}

    double constant() const { return constant_; }
    const std::vector<Cell>& cells() const { return cells_; }

    // 0 when the symbol is not in the row.
    double coefficientFor(Symbol symbol) const;

    void addConstant(double value) { constant_ += value; }
    // Adds `coefficient * symbol`, dropping the cell when the sum comes out near zero.
    void insert(Symbol symbol, double coefficient);
    // Adds `coefficient * other`, constant included.
    void insert(const Row& other, double coefficient);
    void remove(Symbol symbol);
    void reverseSign();

    // Reads the row as `0 = this`, and rewrites it as `symbol = result`; the symbol's cell goes.
    // The symbol must be in the row.
    void solveFor(Symbol symbol);
    // Reads the row as `lhs = this`, and rewrites it as `rhs = result`.
    void solveFor(Symbol lhs, Symbol rhs);

    // Replaces the symbol, when present, by `row`; answers whether it was present.
    bool substitute(Symbol symbol, const Row& row);

private:
    std::vector<Cell>::iterator find(Symbol symbol);
    std::vector<Cell>::const_iterator find(Symbol symbol) const;

    std::vector<Cell> cells_;
    double constant_;
};

}  // namespace layout
