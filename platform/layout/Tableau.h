#pragma once

// The simplex tableau in the form the incremental algorithm keeps it: one row per basic symbol,
// each giving that symbol in terms of the parametric ones, with every restricted basic symbol at a
// non-negative value, plus the objective. Setting all parametric symbols to zero gives the current
// solution: a basic symbol's value is its row's constant.
//
// Rows of restricted symbols only ever mention restricted symbols; external symbols stay out of
// them and out of the objective, so the simplex only ever moves restricted symbols. A dummy is
// basic only for a redundant required equality, and its row holds only dummies, so it stays zero.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/layout/Objective.h"
#include "platform/layout/Row.h"

namespace layout {

class Tableau {
public:
    Objective& objective() { return objective_; }

    // The row of a basic symbol; null for a parametric one.
    const Row* rowFor(Symbol basic) const;
    // The current value: the constant of the symbol's row, or 0 for a parametric symbol.
    double valueOf(Symbol symbol) const;

    // Makes `basic` basic with `row` (written over parametric symbols): the symbol is replaced by
    // the row everywhere else first.
    void addRow(Symbol basic, Row row);
    // Drops a basic symbol's row and answers it; the symbol is parametric afterwards.
    Row takeRow(Symbol basic);
    // Sets a parametric symbol to zero for good: it leaves every row.
    void removeColumn(Symbol symbol);

    // Swaps a parametric and a basic symbol; `leaving`'s row must contain `entering`.
    void pivot(Symbol entering, Symbol leaving);

    // The row to pivot a parametric marker into when its constraint is removed: one that keeps the
    // other rows feasible, preferring restricted rows. None when no row mentions the marker.
    std::optional<Symbol> exitRowForRemoval(Symbol marker) const;

    // Adds `delta` to the constant of a basic row, keeping track of rows that go negative.
    void shiftConstant(Symbol basic, double delta);
    // Adds `coefficient * delta` to every row in which `symbol` has that coefficient.
    void shiftConstantsAlong(Symbol symbol, double delta);

    // Primal simplex: lowers the objective as far as it goes; the rows stay feasible.
    void optimize();
    // Dual simplex: restores feasibility of rows whose constants went negative after
    // shiftConstant(), keeping the objective minimal.
    void dualOptimize();

    void clear();

private:
    struct BasicRow {
        Symbol basic;
        Row row;
    };

    void substituteEverywhere(Symbol symbol, const Row& row);
    void noteIfInfeasible(const BasicRow& entry);
    // The restricted row that limits how far `entering` can grow; none when nothing does.
    std::optional<Symbol> exitRowFor(Symbol entering) const;
    Symbol dualEnteringFor(const Row& row) const;

    std::vector<BasicRow> rows_;
    std::unordered_map<std::uint64_t, std::size_t> indexOf_;
    Objective objective_;
    std::vector<Symbol> infeasible_;
};

}  // namespace layout
