/*
 * Tests NSLayoutConstraint both as an object and as something installed on views. The first group
 * builds constraints through the relate, pin and sizeConstant helpers. It checks the stored
 * fields, the reason given when a pair of attributes is refused, the priority bounds and the text
 * description. ConstraintActivation joins a small view tree in SetUp. It checks that activation
 * installs each constraint on the nearest common ancestor of its items, that a batch with one
 * uninstallable member installs nothing, how addConstraint and removeConstraint move constraints,
 * what removing a subtree takes with it, and that constraints hold their views weakly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/constraints/ConstraintTesting.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

TEST(NSLayoutConstraintMaking, KeepsWhatItWasMadeWith) {
    auto a = make<NSView>();
    auto b = make<NSView>();
    // relate takes the constant before the multiplier, so -8 is the constant and 2 the multiplier.
    Ref<NSLayoutConstraint> c = relate(a, NSLayoutAttributeTrailing, NSLayoutRelationGreaterThanOrEqual, b,
                                       NSLayoutAttributeLeading, -8, 2);
    EXPECT_EQ(c->firstItem(), a);
    EXPECT_EQ(c->firstAttribute(), NSLayoutAttributeTrailing);
    EXPECT_EQ(c->relation(), NSLayoutRelationGreaterThanOrEqual);
    EXPECT_EQ(c->secondItem(), b);
    EXPECT_EQ(c->secondAttribute(), NSLayoutAttributeLeading);
    EXPECT_EQ(c->multiplier(), 2);
    EXPECT_EQ(c->constant(), -8);
    // A new constraint has the required priority and stays inactive until it is activated or added
    // to a view.
    EXPECT_EQ(c->priority(), NSLayoutPriorityRequired);
    EXPECT_FALSE(c->isActive());

    // A constant size: the second attribute repeated with no item, as the kit's makers pass it.
    Ref<NSLayoutConstraint> width = sizeConstant(a, NSLayoutAttributeWidth, 100, NSLayoutRelationLessThanOrEqual);
    EXPECT_FALSE(width->secondItem());
    // Although sizeConstant passes the first attribute again as the second, a constraint with no
    // second item stores notAnAttribute.
    EXPECT_EQ(width->secondAttribute(), NSLayoutAttributeNotAnAttribute);
    EXPECT_EQ(width->constant(), 100);
}

TEST(NSLayoutConstraintMaking, RefusesPairsThatCannotBeRelatedNamingWhy) {
    auto a = make<NSView>();
    auto b = make<NSView>();
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // Each maker must throw std::invalid_argument with a message containing the given reason.
    const std::vector<Case> cases = {
        {"no first item",
         [&] { relate(nullptr, NSLayoutAttributeWidth, NSLayoutRelationEqual, b, NSLayoutAttributeWidth); },
         "the first item is nil"},
        {"location against size",
         [&] { relate(a, NSLayoutAttributeLeading, NSLayoutRelationEqual, b, NSLayoutAttributeWidth); },
         "a location (leading) cannot be related to a size (width)"},
        {"horizontal against vertical",
         [&] { relate(a, NSLayoutAttributeLeft, NSLayoutRelationEqual, b, NSLayoutAttributeTop); },
         "a horizontal location cannot be related to a vertical one"},
        {"left against leading",
         [&] { relate(a, NSLayoutAttributeLeft, NSLayoutRelationEqual, b, NSLayoutAttributeLeading); },
         "left and right cannot be related to leading and trailing"},
        {"a location as a constant", [&] { sizeConstant(a, NSLayoutAttributeTop, 10); },
         "a location (top) cannot equal a constant"},
        {"no second attribute",
         [&] { relate(a, NSLayoutAttributeWidth, NSLayoutRelationEqual, b, NSLayoutAttributeNotAnAttribute); },
         "the second item has notAnAttribute as its attribute"},
        {"a zero multiplier of a location",
         [&] { relate(a, NSLayoutAttributeCenterX, NSLayoutRelationEqual, b, NSLayoutAttributeCenterX, 0, 0); },
         "needs a multiplier other than 0"},
        {"no relation",
         [&] { relate(a, NSLayoutAttributeWidth, static_cast<NSLayoutRelation>(2), b, NSLayoutAttributeWidth); },
         "2 is no relation"},
        {"an infinite constant",
         [&] { sizeConstant(a, NSLayoutAttributeWidth, std::numeric_limits<CGFloat>::infinity()); },
         "the constant is not a finite number"},
    };
    // A maker that returns is reported as a failure; one that throws a different exception type
    // escapes the loop and fails the test.
    for (const Case& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
    Ref<NSLayoutConstraint> made = sizeConstant(a, NSLayoutAttributeWidth, 10);
    // Priorities are limited to 1 through 1000; both out-of-range values throw, and the stored
    // priority is left at required.
    EXPECT_THROW(made->setPriority(0), std::invalid_argument);
    EXPECT_THROW(made->setPriority(1001), std::invalid_argument);
    EXPECT_EQ(made->priority(), NSLayoutPriorityRequired);
}

TEST(NSLayoutConstraintMaking, DescriptionNamesItemsAttributesConstantAndPriority) {
    auto label = make<NSView>();
    auto root = make<FlippedView>();
    Ref<NSLayoutConstraint> c = relate(label, NSLayoutAttributeLeading, NSLayoutRelationGreaterThanOrEqual, root,
                                       NSLayoutAttributeLeading, 30, 0.5);
    // A non-required priority, so the description has to print it.
    c->setPriority(750);
    c->setIdentifier("margin");
    const std::string text = c->relationDescription();
    // The identifier comes first, followed by the first item's class name and address.
    EXPECT_EQ(text.find("margin: NSView:0x"), 0u) << text;
    // The multiplier is printed before the second item, the constant is added after its attribute,
    // and the priority closes the text.
    for (const char* part : {".leading >= 0.5 * FlippedView:0x", ".leading + 30", "(priority 750)"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    // The general description contains the relation text.
    EXPECT_NE(c->description().find(text), std::string::npos);
    // With no second item, the text is the attribute compared directly with the constant.
    EXPECT_NE(sizeConstant(label, NSLayoutAttributeHeight, 20)->relationDescription().find(".height == 20"),
              std::string::npos);
}

// root ─┬─ left ── leftChild
//       └─ right
class ConstraintActivation : public HeadlessApplicationTest {
protected:
    // The views are made when the fixture is constructed; they are joined into the tree only after
    // the base SetUp has prepared the headless application.
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        root->addSubview(left);
        root->addSubview(right);
        left->addSubview(leftChild);
    }

    // Only the root gets a frame, 100 × 100; the other views start with an empty one.
    Ref<NSView> root = make<NSView>(NSMakeRect(0, 0, 100, 100));
    Ref<NSView> left = make<NSView>();
    Ref<NSView> right = make<NSView>();
    Ref<NSView> leftChild = make<NSView>();
};

TEST_F(ConstraintActivation, InstallsEachConstraintOnTheNearestCommonAncestorOfItsItems) {
    struct Case {
        const char* name;
        Ref<NSLayoutConstraint> constraint;
        NSView* holder;
    };
    // Expected holders: siblings and cousins go to root, a view and its superview to the
    // superview, anything involving root to root, and a one-item constraint to its own view.
    const std::vector<Case> cases = {
        {"siblings", pin(left, NSLayoutAttributeTop, right), root},
        {"a view and its superview", pin(leftChild, NSLayoutAttributeLeading, left, 5), left},
        {"cousins", pin(leftChild, NSLayoutAttributeBottom, right), root},
        {"a view and the root", pin(root, NSLayoutAttributeWidth, leftChild), root},
        {"one item", sizeConstant(right, NSLayoutAttributeWidth, 40), right},
    };
    std::vector<Ref<NSLayoutConstraint>> all;
    for (const Case& c : cases) all.push_back(c.constraint);
    // All five are activated in one call.
    NSLayoutConstraint::activateConstraints(all);
    for (const Case& c : cases) {
        EXPECT_TRUE(c.constraint->isActive()) << c.name;
        EXPECT_EQ(c.constraint->installedView().get(), c.holder) << c.name;
        const auto& held = c.holder->constraints();
        EXPECT_NE(std::find(held.begin(), held.end(), c.constraint), held.end()) << c.name;
    }
    // Three of the five land on root: the siblings, cousins and root cases.
    EXPECT_EQ(root->constraints().size(), 3u);

    // Deactivating removes each constraint from its holder: root drops from three to two, and
    // right loses its only one.
    NSLayoutConstraint::deactivateConstraints({cases[0].constraint, cases[4].constraint});
    EXPECT_FALSE(cases[0].constraint->isActive());
    EXPECT_EQ(root->constraints().size(), 2u);
    EXPECT_TRUE(right->constraints().empty());
}

TEST_F(ConstraintActivation, RefusesItemsWithoutACommonAncestorBeforeInstallingAny) {
    auto stranger = make<NSView>();
    Ref<NSLayoutConstraint> fine = pin(left, NSLayoutAttributeTop, right);
    // stranger is not in root's tree, so it shares no ancestor with left.
    Ref<NSLayoutConstraint> apart = pin(left, NSLayoutAttributeTop, stranger);
    try {
        NSLayoutConstraint::activateConstraints({fine, apart});
        ADD_FAILURE() << "activated";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("have no common ancestor"), std::string::npos) << e.what();
    }
    // fine is valid on its own yet stays inactive, because every constraint is checked before any
    // is installed.
    EXPECT_FALSE(fine->isActive());
    EXPECT_TRUE(root->constraints().empty());
}

TEST_F(ConstraintActivation, AddConstraintTakesOnlyConstraintsOfItsSubtreeAndMovesThem) {
    Ref<NSLayoutConstraint> c = pin(leftChild, NSLayoutAttributeTop, right);
    // left is not above right, so it cannot hold a constraint that names right; the refusal leaves
    // the constraint inactive.
    EXPECT_THROW(left->addConstraint(c), std::invalid_argument);
    EXPECT_FALSE(c->isActive());

    root->addConstraint(c);
    // Adding the same constraint twice keeps a single entry.
    root->addConstraint(c);
    EXPECT_EQ(root->constraints().size(), 1u);

    Ref<NSLayoutConstraint> width = sizeConstant(leftChild, NSLayoutAttributeWidth, 10);
    leftChild->addConstraint(width);
    // Adding to another view that also contains the items moves the constraint there, leaving
    // leftChild with none.
    left->addConstraint(width);
    EXPECT_TRUE(leftChild->constraints().empty());
    EXPECT_EQ(width->installedView(), left);

    root->removeConstraint(width);  // not installed there: nothing happens
    EXPECT_TRUE(width->isActive());
}

TEST_F(ConstraintActivation, RemovingAViewRemovesTheConstraintsAboveItThatMentionItsSubtree) {
    Ref<NSLayoutConstraint> aboveMentioningChild = pin(leftChild, NSLayoutAttributeTop, right);
    Ref<NSLayoutConstraint> aboveMentioningLeft = pin(left, NSLayoutAttributeLeading, root, 10);
    Ref<NSLayoutConstraint> aboveUnrelated = pin(right, NSLayoutAttributeLeading, root, 10);
    Ref<NSLayoutConstraint> inside = pin(leftChild, NSLayoutAttributeTop, left, 3);
    NSLayoutConstraint::activateConstraints({aboveMentioningChild, aboveMentioningLeft, aboveUnrelated, inside});

    // Removing left cuts it and leftChild off from root. root's constraints that name either view
    // go inactive, the one between right and root stays, and inside, held by left itself, stays
    // installed.
    left->removeFromSuperview();
    EXPECT_FALSE(aboveMentioningChild->isActive());
    EXPECT_FALSE(aboveMentioningLeft->isActive());
    EXPECT_TRUE(aboveUnrelated->isActive());
    EXPECT_EQ(inside->installedView(), left);
    ASSERT_EQ(root->constraints().size(), 1u);
    EXPECT_EQ(root->constraints().front(), aboveUnrelated);
}

TEST_F(ConstraintActivation, ConstraintsKeepNoViewAlive) {
    // A weak reference only, so the test can see whether anything else keeps the view alive.
    Weak<NSView> gone;
    Ref<NSLayoutConstraint> c;
    {
        auto view = make<NSView>();
        gone = view;
        c = sizeConstant(view, NSLayoutAttributeWidth, 10);
        c->setActive(true);
    }
    // Once the scope ends, the view is released even though an active constraint named it; the
    // constraint then has no first item and is no longer active.
    EXPECT_FALSE(gone.lock());
    EXPECT_FALSE(c->firstItem());
    EXPECT_FALSE(c->isActive());
}

}  // namespace
