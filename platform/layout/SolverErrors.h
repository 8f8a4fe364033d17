#pragma once

// What layout::Solver throws. Every message starts with the solver operation that failed and
// names the constraints or variables concerned by their descriptions and names.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/layout/Constraint.h"

namespace layout {

class PLATFORM_API SolverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A required constraint that cannot hold together with the required constraints already added.
// `conflicts` are those among them that, with it, admit no solution (empty when the constraint is
// impossible on its own, such as 1 == 2). The solver is left as it was before the attempt.
class PLATFORM_API UnsatisfiableConstraint : public SolverError {
public:
    UnsatisfiableConstraint(Constraint constraint, std::vector<Constraint> conflicts);

    const Constraint& constraint() const { return constraint_; }
    const std::vector<Constraint>& conflicts() const { return conflicts_; }

private:
    Constraint constraint_;
    std::vector<Constraint> conflicts_;
};

// A constraint added twice, or removed without having been added.
class PLATFORM_API DuplicateConstraint : public SolverError {
public:
    explicit DuplicateConstraint(const Constraint& constraint);
};

class PLATFORM_API UnknownConstraint : public SolverError {
public:
    explicit UnknownConstraint(const Constraint& constraint);
};

// A variable made an edit variable twice, or used as one without being one; `operation` names the
// solver method that was called, e.g. "suggestValue".
class PLATFORM_API DuplicateEditVariable : public SolverError {
public:
    explicit DuplicateEditVariable(const Variable& variable);
};

class PLATFORM_API UnknownEditVariable : public SolverError {
public:
    UnknownEditVariable(const char* operation, const Variable& variable);
};

// A state the algorithm rules out, such as an objective without a lower bound; it means a fault in
// the solver, not in the caller's constraints.
class PLATFORM_API InternalSolverError : public SolverError {
public:
    using SolverError::SolverError;
};

}  // namespace layout
