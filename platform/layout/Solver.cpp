#include "platform/layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace layout {

namespace {

// The artificial symbol of a row without a subject is minimised ahead of every priority.
constexpr double kArtificialPriority = std::numeric_limits<double>::infinity();

bool onlyDummies(const Row& row) {
    return std::all_of(row.cells().begin(), row.cells().end(), [](const Cell& c) { return c.symbol.isDummy(); });
}

}  // namespace

Symbol Solver::acquire(const Variable& variable) {
    auto [it, inserted] = variables_.try_emplace(variable.data_.get(), VariableEntry{variable, Symbol(), 0});
    if (inserted) it->second.symbol = newSymbol(SymbolKind::external);
    ++it->second.uses;
    return it->second.symbol;
}

void Solver::release(const std::vector<const Variable::Data*>& variables) {
    for (const Variable::Data* data : variables) {
        auto it = variables_.find(data);
        if (--it->second.uses == 0) variables_.erase(it);
    }
}

Row Solver::makeRow(const Constraint& constraint, ConstraintEntry& entry) {
    const Expression& expression = constraint.expression();
    Row row(expression.constant());
    for (const Term& term : expression.terms()) {
        Symbol symbol = acquire(term.variable);
        entry.variables.push_back(term.variable.data_.get());
        if (const Row* basic = tableau_.rowFor(symbol)) {
            row.insert(*basic, term.coefficient);
        } else {
            row.insert(symbol, term.coefficient);
        }
    }

    // expression <= 0 becomes expression + slack = 0, and >= 0 becomes expression - slack = 0; a
    // non-required inequality may overshoot by an error symbol. A required equality gets a dummy
    // to mark its row; a non-required one is allowed to miss either way by two error symbols.
    double priority = constraint.strength().priority();
    bool required = constraint.strength().isRequired();
    Tag& tag = entry.tag;
    if (constraint.relation() == Relation::equal) {
        if (required) {
            tag.marker = newSymbol(SymbolKind::dummy);
            row.insert(tag.marker, 1.0);
        } else {
            tag.marker = newSymbol(SymbolKind::error);
            tag.other = newSymbol(SymbolKind::error);
            row.insert(tag.marker, -1.0);
            row.insert(tag.other, 1.0);
            Row& objective = tableau_.objective().acquire(priority);
            objective.insert(tag.marker, 1.0);
            objective.insert(tag.other, 1.0);
        }
    } else {
        double sign = constraint.relation() == Relation::lessOrEqual ? 1.0 : -1.0;
        tag.marker = newSymbol(SymbolKind::slack);
        row.insert(tag.marker, sign);
        if (!required) {
            tag.other = newSymbol(SymbolKind::error);
            row.insert(tag.other, -sign);
            tableau_.objective().acquire(priority).insert(tag.other, 1.0);
        }
    }
    // With a non-negative constant, a new restricted symbol with a negative coefficient can be
    // solved for without making its value negative.
    if (row.constant() < 0.0) row.reverseSign();
    return row;
}

Symbol Solver::chooseSubject(const Row& row, const Tag& tag) const {
    // An external symbol may take any value, so it is always a valid subject.
    for (const Cell& cell : row.cells()) {
        if (cell.symbol.isExternal()) return cell.symbol;
    }
    // A new slack or error symbol appears in no other row, so solving for it disturbs nothing.
    for (Symbol symbol : {tag.marker, tag.other}) {
        if (symbol.isPivotable() && row.coefficientFor(symbol) < 0.0) return symbol;
    }
    return Symbol();
}

std::vector<Constraint> Solver::constraintsMarkedIn(const Row& row) const {
    std::vector<std::pair<Symbol, Constraint>> marked;
    for (const auto& [data, entry] : constraints_) {
        if (entry.constraint.strength().isRequired() && row.coefficientFor(entry.tag.marker) != 0.0) {
            marked.emplace_back(entry.tag.marker, entry.constraint);
        }
    }
    std::sort(marked.begin(), marked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Constraint> constraints;
    for (auto& [marker, constraint] : marked) constraints.push_back(std::move(constraint));
    return constraints;
}

void Solver::refuse(const ConstraintEntry& entry, const Row& proof) {
    release(entry.variables);
    throw UnsatisfiableConstraint(entry.constraint, constraintsMarkedIn(proof));
}

void Solver::addWithArtificialSymbol(const Row& row, const ConstraintEntry& entry) {
    // The artificial symbol stands for the row's value. Driving it to zero satisfies the row; if the
    // simplex cannot, its final row is a combination of the new row and existing ones whose
    // constant cannot be cancelled, and the required markers in it name those existing ones.
    Symbol artificial = newSymbol(SymbolKind::slack);
    Objective& objective = tableau_.objective();
    objective.acquire(kArtificialPriority) = row;
    tableau_.addRow(artificial, row);
    tableau_.optimize();

    if (!nearZero(tableau_.valueOf(artificial))) {
        Row proof = tableau_.takeRow(artificial);
        objective.release(kArtificialPriority);
        // The lower priorities were minimised with the artificial symbol first; minimise them again.
        tableau_.optimize();
        refuse(entry, proof);
    }
    if (tableau_.rowFor(artificial)) {
        // Still basic at zero: swap it for a symbol of its row, so that it can go. The constant is
        // zero, so no row changes value. A slack or error with the largest coefficient divides
        // best; failing one, the row holds only dummies and the constraint's own dummy takes it.
        Row basic = tableau_.takeRow(artificial);
        Symbol entering = entry.tag.marker;
        double magnitude = 0.0;
        for (const Cell& cell : basic.cells()) {
            if (cell.symbol.isPivotable() && std::fabs(cell.coefficient) > magnitude) {
                entering = cell.symbol;
                magnitude = std::fabs(cell.coefficient);
            }
        }
        basic.solveFor(artificial, entering);
        tableau_.addRow(entering, std::move(basic));
    }
    tableau_.removeColumn(artificial);
    objective.release(kArtificialPriority);
}

void Solver::addConstraint(const Constraint& constraint) {
    if (constraints_.contains(constraint.data_.get())) throw DuplicateConstraint(constraint);

    ConstraintEntry entry{constraint, {}, {}};
    Row row = makeRow(constraint, entry);
    Symbol subject = chooseSubject(row, entry.tag);
    if (!subject.isValid() && onlyDummies(row)) {
        // Only other required equalities are left: either the row is implied by them, and its own
        // dummy becomes its subject, or it contradicts them.
        if (!nearZero(row.constant())) refuse(entry, row);
        subject = entry.tag.marker;
    }
    if (subject.isValid()) {
        row.solveFor(subject);
        tableau_.addRow(subject, std::move(row));
    } else {
        addWithArtificialSymbol(row, entry);
    }
    constraints_.emplace(constraint.data_.get(), std::move(entry));
    tableau_.optimize();
}

void Solver::removeErrors(const ConstraintEntry& entry) {
    Strength strength = entry.constraint.strength();
    if (strength.isRequired()) return;
    Objective& objective = tableau_.objective();
    Row& level = objective.level(strength.priority());
    for (Symbol error : {entry.tag.marker, entry.tag.other}) {
        if (error.kind() != SymbolKind::error) continue;
        if (const Row* row = tableau_.rowFor(error)) {
            level.insert(*row, -1.0);
        } else {
            level.insert(error, -1.0);
        }
    }
    objective.release(strength.priority());
}

void Solver::removeConstraint(const Constraint& constraint) {
    auto it = constraints_.find(constraint.data_.get());
    if (it == constraints_.end()) throw UnknownConstraint(constraint);
    ConstraintEntry entry = std::move(it->second);
    constraints_.erase(it);

    removeErrors(entry);
    // Once the marker is basic, its row is exactly what the constraint contributed.
    Symbol marker = entry.tag.marker;
    if (!tableau_.rowFor(marker)) {
        if (std::optional<Symbol> leaving = tableau_.exitRowForRemoval(marker)) tableau_.pivot(marker, *leaving);
    }
    if (tableau_.rowFor(marker)) tableau_.takeRow(marker);
    release(entry.variables);
    tableau_.optimize();
}

bool Solver::hasConstraint(const Constraint& constraint) const {
    return constraints_.contains(constraint.data_.get());
}

void Solver::addEditVariable(const Variable& variable, Strength strength) {
    if (edits_.contains(variable.data_.get())) throw DuplicateEditVariable(variable);
    if (strength.isRequired()) {
        throw std::invalid_argument("layout::Solver::addEditVariable: \"" + variable.name() +
                                    "\" needs a strength below required");
    }
    auto known = variables_.find(variable.data_.get());
    double value = known == variables_.end() ? 0.0 : tableau_.valueOf(known->second.symbol);
    Constraint constraint(variable, Relation::equal, value, strength, "edit " + variable.name());
    addConstraint(constraint);
    edits_.emplace(variable.data_.get(), EditEntry{constraint, value});
}

void Solver::removeEditVariable(const Variable& variable) {
    auto it = edits_.find(variable.data_.get());
    if (it == edits_.end()) throw UnknownEditVariable("removeEditVariable", variable);
    removeConstraint(it->second.constraint);
    edits_.erase(it);
}

bool Solver::hasEditVariable(const Variable& variable) const { return edits_.contains(variable.data_.get()); }

void Solver::suggestValue(const Variable& variable, double value) {
    auto it = edits_.find(variable.data_.get());
    if (it == edits_.end()) throw UnknownEditVariable("suggestValue", variable);
    EditEntry& edit = it->second;
    double delta = value - edit.value;
    edit.value = value;

    // The edit row reads variable - value = plus - minus over its two error symbols. A new value
    // is the old row with `plus` shifted by delta, and plus appears nowhere else, so only the
    // constants of the rows that hold plus (or minus, when that is basic) change.
    const Tag& tag = constraints_.at(edit.constraint.data_.get()).tag;
    if (tableau_.rowFor(tag.marker)) {
        tableau_.shiftConstant(tag.marker, -delta);
    } else if (tableau_.rowFor(tag.other)) {
        tableau_.shiftConstant(tag.other, delta);
    } else {
        tableau_.shiftConstantsAlong(tag.marker, delta);
    }
    tableau_.dualOptimize();
}

void Solver::updateVariables() {
    // Adding 0.0 turns a -0 left over from sign changes into 0.
    for (auto& [data, entry] : variables_) entry.variable.data_->value = tableau_.valueOf(entry.symbol) + 0.0;
}

void Solver::reset() {
    tableau_.clear();
    constraints_.clear();
    variables_.clear();
    edits_.clear();
    lastSymbolId_ = 0;
}

}  // namespace layout
