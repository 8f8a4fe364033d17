/*
 * Checks how layout reports and recovers from required constraints that cannot all hold. Each test
 * makes its change inside layOut, which captures standard error across the change and one layout
 * pass. It then checks that the single-line message names each constraint in the conflict. It also
 * checks that the broken constraint stays active and that the view's width falls to whatever still
 * holds. If every required width constraint is broken or absent, the fixture's low-priority wish
 * of 120 sets the width.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/constraints/ConstraintTesting.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// A view in a flipped 400 × 300 root, pinned at its top-left corner, whose width is what the test
// constrains; a weak wish of 120 decides it when nothing else does.
class Unsatisfiable : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        addPlaced(root, view);
        Ref<NSLayoutConstraint> wish = sizeConstant(view, NSLayoutAttributeWidth, 120);
        // At low priority, any required width constraint beats the wish; it only decides the width
        // while none applies.
        wish->setPriority(NSLayoutPriorityDefaultLow);
        // The height and both pins are required, so only the width is ever left open to conflict.
        NSLayoutConstraint::activateConstraints({pin(view, NSLayoutAttributeLeading, root), pin(view, NSLayoutAttributeTop, root),
                                                 sizeConstant(view, NSLayoutAttributeHeight, 10), wish});
    }

    // Runs `change`, then lays out, answering what was written on the standard error meanwhile.
    std::string layOut(const std::function<void()>& change = [] {}) {
        // Capture begins before `change` runs, so a message written at activation counts as well
        // as one written during the layout pass.
        CaptureStderr();
        change();
        root->layoutSubtreeIfNeeded();
        return GetCapturedStderr();
    }

    CGFloat width() const { return view->frame().size.width; }

    Ref<NSView> root = make<FlippedView>(NSMakeRect(0, 0, 400, 300));
    Ref<NSView> view = make<NSView>();
};

void expectMentions(const std::string& message, const std::vector<std::string>& parts) {
    // A substring search lets the view's address after "NSView:0x" vary; a missing part is
    // reported together with the whole message.
    for (const std::string& part : parts) EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
}

TEST_F(Unsatisfiable, ConflictingRequiredConstraintIsBrokenNamedAndTriedAgainOnceTheConflictGoes) {
    Ref<NSLayoutConstraint> narrow = sizeConstant(view, NSLayoutAttributeWidth, 100);
    narrow->setIdentifier("narrow");
    Ref<NSLayoutConstraint> wide = relate(view, NSLayoutAttributeWidth, NSLayoutRelationGreaterThanOrEqual, nullptr,
                                          NSLayoutAttributeWidth, 200);
    wide->setIdentifier("wide");
    // With `narrow` alone there is no conflict, and the required 100 beats the weak wish of 120.
    EXPECT_EQ(layOut([&] { narrow->setActive(true); }), "");
    EXPECT_EQ(width(), 100);

    // Activating `wide` (at least 200) against `narrow` (exactly 100) cannot be satisfied, so one
    // of them is broken and reported.
    const std::string message = layOut([&] { wide->setActive(true); });
    expectMentions(message, {"unable to satisfy \"wide: NSView:0x", ".width >= 200\"",
                             "together with the required constraint \"narrow: NSView:0x", ".width == 100\"",
                             "broken"});
    // The only newline is the last character, so the report is exactly one line.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_TRUE(wide->isActive());  // broken, not deactivated
    EXPECT_EQ(width(), 100);

    // With `narrow` gone, the still-active `wide` is tried again: at least 200 beats the wish of
    // 120, giving 200.
    EXPECT_EQ(layOut([&] { narrow->setActive(false); }), "");
    EXPECT_EQ(width(), 200);
}

TEST_F(Unsatisfiable, NewConstantThatConflictsBreaksTheConstraintUntilAGoodOneComes) {
    Ref<NSLayoutConstraint> bound = relate(view, NSLayoutAttributeWidth, NSLayoutRelationLessThanOrEqual, nullptr,
                                           NSLayoutAttributeWidth, 150);
    Ref<NSLayoutConstraint> exact = sizeConstant(view, NSLayoutAttributeWidth, 100);
    EXPECT_EQ(layOut([&] { NSLayoutConstraint::activateConstraints({bound, exact}); }), "");
    EXPECT_EQ(width(), 100);

    struct Step {
        CGFloat constant;
        const char* written;
        bool conflicts;
        CGFloat width;
    };
    // Each step sets `exact` against the required bound of at most 150: 200 and 151 exceed it,
    // while 140, 90 and 150 fit.
    const std::vector<Step> steps = {
        {140, "140", false, 140},
        {200, "200", true, 120},  // broken: the weak wish decides
        {90, "90", false, 90},    // tried again with the new constant
        {151, "151", true, 120},
        {150, "150", false, 150},
    };
    for (const Step& step : steps) {
        const std::string message = layOut([&] { exact->setConstant(step.constant); });
        if (step.conflicts) {
            // The report quotes the new constant as written, together with the bound it fights.
            expectMentions(message, {std::string(".width == ") + step.written + "\"", ".width <= 150\""});
        } else {
            EXPECT_EQ(message, "") << step.constant;
        }
        EXPECT_EQ(width(), step.width) << step.constant;
    }
}

TEST_F(Unsatisfiable, ConflictWithAFrameIsNamedAsTheFrameAndTheMask) {
    auto framed = make<NSView>(NSMakeRect(10, 10, 50, 50));
    root->addSubview(framed);
    // `framed` was added with a frame rather than through addPlaced, so its frame and mask act as
    // constraints and fix its width at 50, which clashes with 80.
    const std::string message = layOut([&] { sizeConstant(framed, NSLayoutAttributeWidth, 80)->setActive(true); });
    expectMentions(message, {".width == 80\"", ".width from its frame and autoresizing mask\""});
    // The frame-derived width holds, so the new width constraint is the one that yields and the
    // frame stays as set.
    EXPECT_EQ(framed->frame(), NSMakeRect(10, 10, 50, 50));
}

}  // namespace
