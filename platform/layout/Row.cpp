/*
 * Keeps a row's cells sorted and free of near-zero coefficients: each lookup is a binary search,
 * and each addition either merges into a cell or drops one that cancels; solveFor and substitute
 * are built from those steps.
 */
#include "platform/layout/Row.h"

#include <algorithm>

namespace layout {

namespace {

bool before(const Cell& cell, Symbol symbol) { return cell.symbol < symbol; }

}  // namespace

std::vector<Cell>::iterator Row::find(Symbol symbol) {
    // Yields the first cell not below the symbol, which may be the end or another symbol, so
    // callers compare before use.
    return std::lower_bound(cells_.begin(), cells_.end(), symbol, before);
}

std::vector<Cell>::const_iterator Row::find(Symbol symbol) const {
    return std::lower_bound(cells_.begin(), cells_.end(), symbol, before);
}

double Row::coefficientFor(Symbol symbol) const {
    auto it = find(symbol);
    return it != cells_.end() && it->symbol == symbol ? it->coefficient : 0.0;
}

void Row::insert(Symbol symbol, double coefficient) {
    auto it = find(symbol);
    if (it != cells_.end() && it->symbol == symbol) {
        it->coefficient += coefficient;
        if (nearZero(it->coefficient)) cells_.erase(it);
    } else if (!nearZero(coefficient)) {
        cells_.insert(it, {symbol, coefficient});
    }
}

void Row::insert(const Row& other, double coefficient) {
    constant_ += other.constant_ * coefficient;
    // Merged into a buffer that is then swapped in; the buffer keeps the old storage for the next
    // merge, so steady-state pivoting does not allocate.
    thread_local std::vector<Cell> merged;
    merged.clear();
    merged.reserve(cells_.size() + other.cells_.size());
    auto a = cells_.begin();
    auto b = other.cells_.begin();
    while (a != cells_.end() || b != other.cells_.end()) {
        // Example: {s1:1, s2:2} plus 2 times {s2:-1, s3:4} gives s2 = 2 - 2 = 0, dropped, and s3 =
        // 8, so {s1:1, s3:8}; cells only in this row are copied unchanged, being already nonzero.
        if (b == other.cells_.end() || (a != cells_.end() && a->symbol < b->symbol)) {
            merged.push_back(*a++);
        } else if (a == cells_.end() || b->symbol < a->symbol) {
            double value = b->coefficient * coefficient;
            if (!nearZero(value)) merged.push_back({b->symbol, value});
            ++b;
        } else {
            double value = a->coefficient + b->coefficient * coefficient;
            if (!nearZero(value)) merged.push_back({a->symbol, value});
            ++a;
            ++b;
        }
    }
    cells_.swap(merged);
}

void Row::remove(Symbol symbol) {
    auto it = find(symbol);
    if (it != cells_.end() && it->symbol == symbol) cells_.erase(it);
}

void Row::reverseSign() {
    constant_ = -constant_;
    for (Cell& cell : cells_) cell.coefficient = -cell.coefficient;
}

void Row::solveFor(Symbol symbol) {
    auto it = find(symbol);
    // Example: 0 = 4 + 2x + 6y solved for x gives scale -0.5 and x = -2 - 3y; the coefficient is
    // nonzero because near-zero cells never stay in a row.
    double scale = -1.0 / it->coefficient;
    cells_.erase(it);
    constant_ *= scale;
    for (Cell& cell : cells_) cell.coefficient *= scale;
}

void Row::solveFor(Symbol lhs, Symbol rhs) {
    // Subtracting lhs turns lhs = this into 0 = this - lhs, which the one-symbol form then solves.
    insert(lhs, -1.0);
    solveFor(rhs);
}

bool Row::substitute(Symbol symbol, const Row& row) {
    auto it = find(symbol);
    if (it == cells_.end() || !(it->symbol == symbol)) return false;
    double coefficient = it->coefficient;
    cells_.erase(it);
    insert(row, coefficient);
    return true;
}

}  // namespace layout
