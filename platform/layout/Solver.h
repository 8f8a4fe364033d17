#pragma once

// An incremental solver for linear equalities and inequalities over layout variables, after the
// Cassowary algorithm (Badros, Borning and Stuckey): a simplex tableau kept in solved form, so
// that adding or removing one constraint, or moving an edit variable, costs a few pivots rather
// than a new solve.
//
// Required constraints always hold; one that cannot hold with the others is refused with
// UnsatisfiableConstraint. Non-required constraints are met as well as their priorities allow (see
// Strength). An edit variable is a variable held at a suggested value with a non-required
// strength, for values that change often, such as a size being dragged: suggestValue() moves it by
// re-solving from the current solution with the dual simplex.
//
// Results are deterministic: the same calls in the same order give the same values, bit for bit.
// Values reach the variables only through updateVariables(). Not thread-safe.
//
// The whole interface is in namespace layout: Variable, Expression, Constraint and Strength to
// state a problem, Solver to solve it, and the errors of SolverErrors.h. Row, Tableau, Objective
// and Symbol are the solver's own workings.

#include <unordered_map>
#include <vector>

#include "platform/layout/Constraint.h"
#include "platform/layout/SolverErrors.h"
#include "platform/layout/Tableau.h"

namespace layout {

class PLATFORM_API Solver {
public:
    Solver() = default;
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Throws DuplicateConstraint, or UnsatisfiableConstraint for a required constraint that
    // conflicts with the required ones already added; the solver is unchanged then.
    void addConstraint(const Constraint& constraint);
    // Throws UnknownConstraint.
    void removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;

    // Holds the variable at its current solved value with the given strength, which must not be
    // required (std::invalid_argument). Throws DuplicateEditVariable.
    void addEditVariable(const Variable& variable, Strength strength);
    // Throws UnknownEditVariable.
    void removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    // Moves an edit variable's target value. Throws UnknownEditVariable.
    void suggestValue(const Variable& variable, double value);

    // Writes the current solution into every variable the solver knows.
    void updateVariables();

    // Forgets every constraint, edit variable and variable; the variables keep their last values.
    void reset();

private:
    // The symbols a constraint brought into the tableau. `marker` identifies its row: the slack of
    // an inequality, the dummy of a required equality, the first error of a non-required equality.
    // `other` is the second error symbol of a non-required constraint.
    struct Tag {
        Symbol marker;
        Symbol other;
    };
    struct ConstraintEntry {
        Constraint constraint;
        Tag tag;
        std::vector<const Variable::Data*> variables;
    };
    struct VariableEntry {
        Variable variable;
        Symbol symbol;
        int uses;
    };
    struct EditEntry {
        Constraint constraint;
        double value;
    };

    Symbol newSymbol(SymbolKind kind) { return Symbol(kind, ++lastSymbolId_); }
    // The variable's symbol, registering the variable on first use; counts one more use.
    Symbol acquire(const Variable& variable);
    void release(const std::vector<const Variable::Data*>& variables);

    // The constraint as a row `0 = ...` over parametric symbols, with its slack and error symbols.
    Row makeRow(const Constraint& constraint, ConstraintEntry& entry);
    Symbol chooseSubject(const Row& row, const Tag& tag) const;
    // Enters a row that has no subject of its own through an artificial symbol, or refuses it.
    void addWithArtificialSymbol(const Row& row, const ConstraintEntry& entry);
    // Throws UnsatisfiableConstraint for a constraint not yet added, naming the required
    // constraints whose markers appear in `proof`, a row that shows the conflict.
    [[noreturn]] void refuse(const ConstraintEntry& entry, const Row& proof);
    // The required constraints whose markers `row` mentions, in the order they were added.
    std::vector<Constraint> constraintsMarkedIn(const Row& row) const;
    void removeErrors(const ConstraintEntry& entry);

    Tableau tableau_;
    std::unordered_map<const Constraint::Data*, ConstraintEntry> constraints_;
    std::unordered_map<const Variable::Data*, VariableEntry> variables_;
    std::unordered_map<const Variable::Data*, EditEntry> edits_;
    std::uint64_t lastSymbolId_ = 0;
};

}  // namespace layout
