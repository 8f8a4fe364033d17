#pragma once

// A linear relation between expressions, with a strength and a description. `a == b`, `a <= b`
// and `a >= b` on expressions make required constraints; withStrength() and withDescription()
// make variants. A Constraint is a handle: copies are the same constraint to a solver, while each
// call of an operator or of a with...() method makes a new one.
//
// The description is what error messages call the constraint, e.g.
// "label.leading == superview.leading + 30"; without one, the relation is written out from its
// expression ("x - y <= 5").

#include <memory>
#include <string>

#include "platform/layout/Expression.h"
#include "platform/layout/Strength.h"

namespace layout {

enum class Relation { lessOrEqual, equal, greaterOrEqual };

class PLATFORM_API Constraint {
public:
    // lhs relation rhs, kept as `(lhs - rhs) relation 0`.
    Constraint(const Expression& lhs, Relation relation, const Expression& rhs,
               Strength strength = Strength::required(), std::string description = {});

    const Expression& expression() const { return data_->expression; }
    Relation relation() const { return data_->relation; }
    Strength strength() const { return data_->strength; }
    const std::string& description() const { return data_->description; }

    Constraint withStrength(Strength strength) const;
    Constraint withDescription(std::string description) const;

    // Identity: a copy of this handle, as a solver sees it.
    bool isSameAs(const Constraint& other) const { return data_ == other.data_; }

private:
    friend class Solver;
    struct Data {
        Expression expression;
        Relation relation;
        Strength strength;
        std::string description;
    };
    explicit Constraint(Data data);

    std::shared_ptr<const Data> data_;
};

PLATFORM_API Constraint operator==(const Expression& lhs, const Expression& rhs);
PLATFORM_API Constraint operator<=(const Expression& lhs, const Expression& rhs);
PLATFORM_API Constraint operator>=(const Expression& lhs, const Expression& rhs);

}  // namespace layout
