/*
 * Builds each constraint by moving everything to the left side as lhs - rhs and storing the result
 * in shared, immutable Data. Copies share that object, which is why isSameAs compares pointers.
 * The with...() methods copy Data, change one field and build a new handle with a new identity. A
 * description is generated only when none is given.
 */
#include "platform/layout/Constraint.h"

namespace layout {

namespace {

const char* symbolFor(Relation relation) {
    switch (relation) {
    case Relation::lessOrEqual:
        return " <= ";
    case Relation::equal:
        return " == ";
    case Relation::greaterOrEqual:
        return " >= ";
    }
    // Reached only for a value outside the enum's three.
    return " ? ";
}

// "x - y <= 5" for the expression x - y - 5: the constant moves to the right-hand side.
std::string writeOut(const Expression& expression, Relation relation) {
    Expression variables(expression.terms(), 0.0);
    // Adding 0.0 turns the -0.0 that a zero constant negates into 0, so the right-hand side prints
    // "0" rather than "-0".
    return variables.describe() + symbolFor(relation) + formatNumber(-expression.constant() + 0.0);
}

}  // namespace

Constraint::Constraint(const Expression& lhs, Relation relation, const Expression& rhs, Strength strength,
                       std::string description)
    : Constraint(Data{lhs - rhs, relation, strength, std::move(description)}) {}

Constraint::Constraint(Data data) {
    if (data.description.empty()) data.description = writeOut(data.expression, data.relation);
    data_ = std::make_shared<const Data>(std::move(data));
}

// The description carries over unchanged, including a generated one, since strength is not part of
// it.
Constraint Constraint::withStrength(Strength strength) const {
    Data data = *data_;
    data.strength = strength;
    return Constraint(std::move(data));
}

// An empty description is written out again from the expression by the Data constructor.
Constraint Constraint::withDescription(std::string description) const {
    Data data = *data_;
    data.description = std::move(description);
    return Constraint(std::move(data));
}

Constraint operator==(const Expression& lhs, const Expression& rhs) { return {lhs, Relation::equal, rhs}; }

Constraint operator<=(const Expression& lhs, const Expression& rhs) { return {lhs, Relation::lessOrEqual, rhs}; }

Constraint operator>=(const Expression& lhs, const Expression& rhs) { return {lhs, Relation::greaterOrEqual, rhs}; }

}  // namespace layout
