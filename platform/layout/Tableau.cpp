#include "platform/layout/Tableau.h"

#include "platform/layout/SolverErrors.h"

namespace layout {

namespace {

// The candidate that wins a ratio test: the smallest ratio, and among equal ratios the smallest
// symbol, so that ties are broken the same way on every run.
struct Best {
    std::optional<Symbol> symbol;
    double ratio = 0.0;

    void offer(Symbol candidate, double candidateRatio) {
        if (!symbol || candidateRatio < ratio || (candidateRatio == ratio && candidate < *symbol)) {
            symbol = candidate;
            ratio = candidateRatio;
        }
    }
};

}  // namespace

const Row* Tableau::rowFor(Symbol basic) const {
    auto it = indexOf_.find(basic.bits());
    return it == indexOf_.end() ? nullptr : &rows_[it->second].row;
}

double Tableau::valueOf(Symbol symbol) const {
    const Row* row = rowFor(symbol);
    return row ? row->constant() : 0.0;
}

void Tableau::addRow(Symbol basic, Row row) {
    substituteEverywhere(basic, row);
    indexOf_.emplace(basic.bits(), rows_.size());
    rows_.push_back({basic, std::move(row)});
}

Row Tableau::takeRow(Symbol basic) {
    auto it = indexOf_.find(basic.bits());
    std::size_t index = it->second;
    indexOf_.erase(it);
    Row row = std::move(rows_[index].row);
    if (index + 1 != rows_.size()) {
        rows_[index] = std::move(rows_.back());
        indexOf_[rows_[index].basic.bits()] = index;
    }
    rows_.pop_back();
    return row;
}

void Tableau::removeColumn(Symbol symbol) {
    for (BasicRow& entry : rows_) entry.row.remove(symbol);
    objective_.remove(symbol);
}

void Tableau::substituteEverywhere(Symbol symbol, const Row& row) {
    for (BasicRow& entry : rows_) {
        if (entry.row.substitute(symbol, row)) noteIfInfeasible(entry);
    }
    objective_.substitute(symbol, row);
}

void Tableau::noteIfInfeasible(const BasicRow& entry) {
    if (!entry.basic.isExternal() && entry.row.constant() < 0.0) infeasible_.push_back(entry.basic);
}

void Tableau::pivot(Symbol entering, Symbol leaving) {
    Row row = takeRow(leaving);
    row.solveFor(leaving, entering);
    addRow(entering, std::move(row));
}

std::optional<Symbol> Tableau::exitRowForRemoval(Symbol marker) const {
    // A basic dummy stands for a redundant required equality and must stay at zero, so a row of one
    // that mentions the marker wins outright: pivoting on it leaves every constant as it is.
    // Otherwise the usual ratio tests keep restricted rows non-negative: first over rows where the
    // marker's coefficient is negative, then over those where it is positive; rows of external
    // symbols, which may take any value, come last.
    Best dummy, decreasing, increasing, external;
    for (const BasicRow& entry : rows_) {
        double coefficient = entry.row.coefficientFor(marker);
        if (coefficient == 0.0) continue;
        if (entry.basic.isDummy()) {
            dummy.offer(entry.basic, 0.0);
        } else if (entry.basic.isExternal()) {
            external.offer(entry.basic, 0.0);
        } else if (coefficient < 0.0) {
            decreasing.offer(entry.basic, -entry.row.constant() / coefficient);
        } else {
            increasing.offer(entry.basic, entry.row.constant() / coefficient);
        }
    }
    for (const Best* best : {&dummy, &decreasing, &increasing, &external}) {
        if (best->symbol) return best->symbol;
    }
    return std::nullopt;
}

void Tableau::shiftConstant(Symbol basic, double delta) {
    auto it = indexOf_.find(basic.bits());
    BasicRow& entry = rows_[it->second];
    entry.row.addConstant(delta);
    noteIfInfeasible(entry);
}

void Tableau::shiftConstantsAlong(Symbol symbol, double delta) {
    for (BasicRow& entry : rows_) {
        double coefficient = entry.row.coefficientFor(symbol);
        if (coefficient == 0.0) continue;
        entry.row.addConstant(coefficient * delta);
        noteIfInfeasible(entry);
    }
}

std::optional<Symbol> Tableau::exitRowFor(Symbol entering) const {
    Best best;
    for (const BasicRow& entry : rows_) {
        if (entry.basic.isExternal()) continue;
        double coefficient = entry.row.coefficientFor(entering);
        if (coefficient < 0.0) best.offer(entry.basic, -entry.row.constant() / coefficient);
    }
    return best.symbol;
}

void Tableau::optimize() {
    for (Symbol entering = objective_.entering(); entering.isValid(); entering = objective_.entering()) {
        std::optional<Symbol> leaving = exitRowFor(entering);
        if (!leaving) {
            throw InternalSolverError("layout::Solver: internal error: the objective is unbounded "
                                      "(nothing limits symbol " + std::to_string(entering.id()) + ")");
        }
        pivot(entering, *leaving);
    }
    // The ratio test keeps every row feasible; a row noted on the way went below zero by rounding.
    infeasible_.clear();
}

Symbol Tableau::dualEnteringFor(const Row& row) const {
    Symbol best;
    double bestScale = 0.0;
    for (const Cell& cell : row.cells()) {
        if (cell.coefficient <= 0.0 || cell.symbol.isDummy()) continue;
        if (!best.isValid() || objective_.ratioLess(cell.symbol, cell.coefficient, best, bestScale)) {
            best = cell.symbol;
            bestScale = cell.coefficient;
        }
    }
    return best;
}

void Tableau::dualOptimize() {
    while (!infeasible_.empty()) {
        Symbol leaving = infeasible_.back();
        infeasible_.pop_back();
        const Row* row = rowFor(leaving);
        if (!row || row->constant() >= 0.0) continue;
        Symbol entering = dualEnteringFor(*row);
        if (!entering.isValid()) {
            infeasible_.clear();
            throw InternalSolverError("layout::Solver: internal error: the dual simplex found no symbol "
                                      "to enter for infeasible row " + std::to_string(leaving.id()));
        }
        pivot(entering, leaving);
    }
}

void Tableau::clear() {
    rows_.clear();
    indexOf_.clear();
    objective_ = Objective();
    infeasible_.clear();
}

}  // namespace layout
