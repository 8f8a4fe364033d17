/*
 * Keeps one objective row per priority, highest first, each counted by its users; substitute and
 * remove keep all rows in step, and entering and ratioLess read them from the highest level down.
 */
#include "platform/layout/Objective.h"

#include <algorithm>

namespace layout {

Row& Objective::acquire(double priority) {
    // A new priority goes before the first level at or below it: with levels 3 and 1, acquiring 2
    // gives 3, 2, 1. Inserting or erasing may move the rows, so a reference returned earlier may
    // not survive a later acquire or release.
    auto it = std::find_if(levels_.begin(), levels_.end(), [&](const Level& l) { return l.priority <= priority; });
    if (it == levels_.end() || it->priority != priority) it = levels_.insert(it, Level{priority, 0, Row()});
    ++it->users;
    return it->row;
}

std::vector<Objective::Level>::iterator Objective::find(double priority) {
    return std::find_if(levels_.begin(), levels_.end(), [&](const Level& l) { return l.priority == priority; });
}

Row& Objective::level(double priority) { return find(priority)->row; }

void Objective::release(double priority) {
    auto it = find(priority);
    if (--it->users == 0) levels_.erase(it);
}

void Objective::substitute(Symbol symbol, const Row& row) {
    for (Level& level : levels_) level.row.substitute(symbol, row);
}

void Objective::remove(Symbol symbol) {
    for (Level& level : levels_) level.row.remove(symbol);
}

bool Objective::decidedAbove(Symbol symbol, const Level& level) const {
    for (const Level* above = levels_.data(); above != &level; ++above) {
        if (above->row.coefficientFor(symbol) != 0.0) return true;
    }
    return false;
}

Symbol Objective::entering() const {
    Symbol best;
    for (const Level& level : levels_) {
        for (const Cell& cell : level.row.cells()) {
            // Cells are sorted, so once a cell is not below the best symbol found so far, nothing
            // later in this row can replace it.
            if (best.isValid() && !(cell.symbol < best)) break;
            if (cell.coefficient < 0.0 && !cell.symbol.isDummy() && !decidedAbove(cell.symbol, level)) {
                best = cell.symbol;
            }
        }
    }
    return best;
}

bool Objective::ratioLess(Symbol a, double aScale, Symbol b, double bScale) const {
    for (const Level& level : levels_) {
        double ra = level.row.coefficientFor(a) / aScale;
        double rb = level.row.coefficientFor(b) / bScale;
        if (!nearZero(ra - rb)) return ra < rb;
    }
    return false;
}

}  // namespace layout
