#pragma once

// Linear expressions over layout variables: `x + 2 * y - 10`. Variables and numbers convert to
// expressions, so the operators below accept any mix of them; a product of two variables does not
// compile. Terms are kept as written (x + x is two terms); the solver adds them up.

#include <string>
#include <vector>

#include "platform/layout/Variable.h"

namespace layout {

struct Term {
    Variable variable;
    double coefficient;
};

class PLATFORM_API Expression {
public:
    Expression(double constant = 0.0) : constant_(constant) {}
    Expression(const Variable& variable) : terms_{{variable, 1.0}} {}
    Expression(std::vector<Term> terms, double constant) : terms_(std::move(terms)), constant_(constant) {}

    const std::vector<Term>& terms() const { return terms_; }
    double constant() const { return constant_; }

    // The value with every variable at its current value.
    double value() const;

    Expression& operator+=(const Expression& other);
    Expression& operator*=(double factor);

    // Terms as written, then the constant when it is not zero: "left + 0.5*width - 10".
    std::string describe() const;

private:
    std::vector<Term> terms_;
    double constant_ = 0.0;
};

PLATFORM_API Expression operator+(Expression lhs, const Expression& rhs);
PLATFORM_API Expression operator-(Expression lhs, const Expression& rhs);
PLATFORM_API Expression operator-(Expression operand);
PLATFORM_API Expression operator*(Expression lhs, double factor);
PLATFORM_API Expression operator*(double factor, Expression rhs);
PLATFORM_API Expression operator/(Expression lhs, double divisor);

// A number as descriptions show it: shortest round-trip form, no trailing zeros ("0.5", "30").
std::string formatNumber(double value);

}  // namespace layout
