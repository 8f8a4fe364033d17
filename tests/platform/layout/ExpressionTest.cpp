/*
 * Checks the layout module's expressions, constraints and strengths, all built with operator
 * overloads. An expression keeps one term for each variable occurrence, in the order written, plus
 * a constant, and its description writes the terms first. A constraint's description moves every
 * term to the left and the constant to the right. Strength priorities are expected to lie between
 * 1 and 1000, with 1000 meaning required.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/layout/Constraint.h"

using namespace layout;

namespace {

TEST(LayoutExpression, OperatorsCollectTermsAndConstant) {
    Variable x("x"), y("y");
    // Terms are not merged: x + 2y - 10 - (x - y) / 2 gives x with coefficient 1, y with 2, x with
    // -0.5 and y with +0.5, and a constant of -10.
    Expression e = x + 2 * y - 10 - (x - y) / 2;
    ASSERT_EQ(e.terms().size(), 4u);
    EXPECT_TRUE(e.terms()[0].variable.isSameAs(x));
    EXPECT_DOUBLE_EQ(e.terms()[1].coefficient, 2.0);
    EXPECT_DOUBLE_EQ(e.terms()[2].coefficient, -0.5);
    EXPECT_DOUBLE_EQ(e.terms()[3].coefficient, 0.5);
    EXPECT_DOUBLE_EQ(e.constant(), -10.0);
    EXPECT_DOUBLE_EQ(e.value(), -10.0);  // variables start at 0
}

TEST(LayoutExpression, DescriptionsWriteTermsThenConstant) {
    // A coefficient of 1 is left out, -1 becomes a leading minus, and a variable without a name
    // prints as "(unnamed)".
    Variable x("x"), y("y"), unnamed;
    struct Case {
        Expression expression;
        std::string expected;
    };
    std::vector<Case> cases = {
        {x + 2 * y - 10, "x + 2*y - 10"},
        {-x + 0.5 * y, "-x + 0.5*y"},
        {Expression(7), "7"},
        {-3 * unnamed + 1, "-3*(unnamed) + 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expression.describe(), c.expected);
}

TEST(LayoutConstraint, OperatorsMakeRequiredConstraintsWrittenOutWithTheConstantOnTheRight) {
    Variable x("x"), y("y");
    struct Case {
        Constraint constraint;
        Relation relation;
        std::string description;
    };
    // The right side moves over with its sign flipped, so 2*x >= -y - 3 becomes 2*x + y >= -3.
    std::vector<Case> cases = {
        {x <= y + 5, Relation::lessOrEqual, "x - y <= 5"},
        {x == 10, Relation::equal, "x == 10"},
        {2 * x >= -y - 3, Relation::greaterOrEqual, "2*x + y >= -3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.constraint.relation(), c.relation);
        EXPECT_TRUE(c.constraint.strength().isRequired());
        EXPECT_EQ(c.constraint.description(), c.description);
    }
}

// withStrength and withDescription return new constraints with their own identity, while a plain
// copy keeps the original's identity. A weak variant keeps the description that was generated for
// it.
TEST(LayoutConstraint, VariantsAreNewConstraintsAndCopiesAreTheSame) {
    Variable x("x");
    Constraint base = x == 10;
    Constraint weak = base.withStrength(Strength::weak());
    Constraint named = base.withDescription("label.leading == superview.leading + 10");
    Constraint copy = base;

    EXPECT_TRUE(copy.isSameAs(base));
    EXPECT_FALSE(weak.isSameAs(base));
    EXPECT_FALSE(named.isSameAs(base));
    EXPECT_DOUBLE_EQ(weak.strength().priority(), 250.0);
    EXPECT_TRUE(base.strength().isRequired());
    EXPECT_EQ(weak.description(), "x == 10");
    EXPECT_EQ(named.description(), "label.leading == superview.leading + 10");
}

// Only 1000 counts as required, so 999.5 does not. Values below 1 or above 1000, and NaN, are
// expected to throw.
TEST(LayoutStrength, PrioritiesRunFromOneToRequired) {
    EXPECT_TRUE(Strength(1000).isRequired());
    EXPECT_FALSE(Strength(999.5).isRequired());
    EXPECT_FALSE(Strength(1).isRequired());
    EXPECT_LT(Strength::weak().priority(), Strength::medium().priority());
    EXPECT_LT(Strength::medium().priority(), Strength::strong().priority());
    EXPECT_LT(Strength::strong().priority(), Strength::required().priority());
    for (double bad : {0.0, 0.5, 1000.5, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(Strength{bad}, std::invalid_argument) << bad;
    }
}

}  // namespace
