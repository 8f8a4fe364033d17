/*
 * Keeps an expression as a list of weighted variable terms plus a constant. The arithmetic works
 * on that list directly without merging terms, so x + x keeps two terms of coefficient 1.
 * Subtraction negates the right side and appends it. value sums each coefficient times its
 * variable's current value plus the constant, and describe writes the terms in order, then the
 * constant.
 */
#include "platform/layout/Expression.h"

#include <charconv>
#include <cmath>

namespace layout {

namespace {

// Appends "+ 2*x" / "- x" (or "2*x" / "-x" at the start) for one term or the constant.
void appendSigned(std::string& out, double value, const std::string& name) {
    double magnitude = std::fabs(value);
    // The first item carries its sign without spaces and later ones get a spaced operator, so
    // terms -2 x and -1 y with constant 3 give "-2*x - y + 3".
    if (out.empty()) {
        if (value < 0) out += '-';
    } else {
        out += value < 0 ? " - " : " + ";
    }
    if (name.empty()) {
        out += formatNumber(magnitude);
        return;
    }
    // A coefficient of exactly 1 is left out, so 1*x prints as "x", while a coefficient of 0 still
    // prints as "0*x".
    if (magnitude != 1.0) out += formatNumber(magnitude) + '*';
    out += name;
}

}  // namespace

std::string formatNumber(double value) {
    char buffer[32];
    // to_chars without a format gives the shortest text that reads back to the same double, such
    // as "30" or "0.1", and 32 characters hold any such text.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double Expression::value() const {
    double sum = constant_;
    for (const Term& term : terms_) sum += term.coefficient * term.variable.value();
    return sum;
}

Expression& Expression::operator+=(const Expression& other) {
    terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
    constant_ += other.constant_;
    return *this;
}

Expression& Expression::operator*=(double factor) {
    for (Term& term : terms_) term.coefficient *= factor;
    constant_ *= factor;
    return *this;
}

std::string Expression::describe() const {
    std::string out;
    for (const Term& term : terms_) {
        // A term whose variable has an empty name is shown as "(unnamed)".
        appendSigned(out, term.coefficient, term.variable.name().empty() ? "(unnamed)" : term.variable.name());
    }
    // A zero constant is left out unless there are no terms, so an empty expression prints "0".
    if (constant_ != 0.0 || out.empty()) appendSigned(out, constant_, {});
    return out;
}

Expression operator+(Expression lhs, const Expression& rhs) { return lhs += rhs; }

// rhs is copied and scaled by -1 before being appended.
Expression operator-(Expression lhs, const Expression& rhs) { return lhs += -rhs; }

Expression operator-(Expression operand) { return operand *= -1.0; }

Expression operator*(Expression lhs, double factor) { return lhs *= factor; }

Expression operator*(double factor, Expression rhs) { return rhs *= factor; }

// Divides by multiplying by the reciprocal, so a divisor of 0 makes the factor infinite.
Expression operator/(Expression lhs, double divisor) { return lhs *= 1.0 / divisor; }

}  // namespace layout
