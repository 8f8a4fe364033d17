/*
 * Builds each error's message from the failing solver operation and the quoted descriptions or
 * names involved; UnsatisfiableConstraint also keeps the constraints themselves.
 */
#include "platform/layout/SolverErrors.h"

namespace layout {

namespace {

std::string quoted(const std::string& text) { return '"' + text + '"'; }

std::string unsatisfiableMessage(const Constraint& constraint, const std::vector<Constraint>& conflicts) {
    std::string message = "layout::Solver::addConstraint: " + quoted(constraint.description());
    // With conflicts "a" and "b" the text ends: conflicts with the required constraints "a", "b";
    // with one there is no plural s and no comma.
    if (conflicts.empty()) return message + " can never be satisfied";
    message += " conflicts with the required constraint";
    if (conflicts.size() > 1) message += 's';
    for (std::size_t i = 0; i < conflicts.size(); ++i) {
        message += (i == 0 ? " " : ", ") + quoted(conflicts[i].description());
    }
    return message;
}

}  // namespace

// The base is built before the members, so the message reads constraint and conflicts before they
// are moved from.
UnsatisfiableConstraint::UnsatisfiableConstraint(Constraint constraint, std::vector<Constraint> conflicts)
    : SolverError(unsatisfiableMessage(constraint, conflicts)),
      constraint_(std::move(constraint)),
      conflicts_(std::move(conflicts)) {}

DuplicateConstraint::DuplicateConstraint(const Constraint& constraint)
    : SolverError("layout::Solver::addConstraint: " + quoted(constraint.description()) + " has already been added") {}

UnknownConstraint::UnknownConstraint(const Constraint& constraint)
    : SolverError("layout::Solver::removeConstraint: " + quoted(constraint.description()) + " has not been added") {}

DuplicateEditVariable::DuplicateEditVariable(const Variable& variable)
    : SolverError("layout::Solver::addEditVariable: " + quoted(variable.name()) + " is already an edit variable") {}

// The std::string makes the later + operators join text rather than add to a pointer.
UnknownEditVariable::UnknownEditVariable(const char* operation, const Variable& variable)
    : SolverError(std::string("layout::Solver::") + operation + ": " + quoted(variable.name()) +
                  " is not an edit variable") {}

}  // namespace layout
