/*
 * Checks that constraint layout gives views the frames it should in their superviews' coordinates.
 * It covers edges, centring, multipliers, priorities, nesting, layout direction, intrinsic sizes,
 * content priorities, image views, constant changes, autoresizing masks, fitting sizes and
 * updateConstraints. Expected rectangles are written from the container's top-left corner, and
 * inContainer turns them over for an unflipped 400 × 300 container, so one table serves both
 * kinds. LabelAndButton rebuilds a fresh root, label and button with build(), so each case starts
 * from the intrinsic sizes recorded at that moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/NSButton.h"
#include "platform/ui/NSImageView.h"
#include "platform/ui/NSTextField.h"
#include "tests/platform/constraints/ConstraintTesting.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

constexpr NSSize kContainer{400, 300};

// A rectangle given from the container's top-left corner, as the container shows it: the same in a
// flipped container, turned upside down in an unflipped one.
NSRect inContainer(NSRect fromTopLeft, bool flipped) {
    if (flipped) return fromTopLeft;
    // Example: (10, 30, 370, 230) from the top-left becomes y = 300 − 30 − 230 = 40 in an
    // unflipped container.
    return NSMakeRect(fromTopLeft.origin.x, kContainer.height - fromTopLeft.origin.y - fromTopLeft.size.height,
                      fromTopLeft.size.width, fromTopLeft.size.height);
}

class ViewLayout : public HeadlessApplicationTest {
protected:
    Ref<NSView> container(bool flipped) {
        const NSRect frame{CGPointZero, kContainer};
        // The flipped branch is wrapped in Ref<NSView> so both arms of the conditional have the
        // same type.
        return flipped ? Ref<NSView>(make<FlippedView>(frame)) : make<NSView>(frame);
    }
};

TEST_F(ViewLayout, PinnedCentredAndSizedViewsTakeTheirFramesInFlippedAndUnflippedContainers) {
    using Build = std::function<std::vector<Ref<NSLayoutConstraint>>(NSView* c, NSView* v)>;
    struct Case {
        const char* name;
        Build build;
        NSRect fromTopLeft;
    };
    const std::vector<Case> cases = {
        {"pinned to the four edges with insets",
         [](NSView* c, NSView* v) {
             // Width 400 − 10 − 20 = 370 and height 300 − 30 − 40 = 230, placed at (10, 30).
             return std::vector{pin(v, NSLayoutAttributeLeading, c, 10), pin(v, NSLayoutAttributeTrailing, c, -20),
                                pin(v, NSLayoutAttributeTop, c, 30), pin(v, NSLayoutAttributeBottom, c, -40)};
         },
         NSMakeRect(10, 30, 370, 230)},
        {"centred at a fixed size",
         [](NSView* c, NSView* v) {
             // Centring a 100 × 50 view gives x = (400 − 100) / 2 = 150 and y = (300 − 50) / 2 =
             // 125.
             return std::vector{pin(v, NSLayoutAttributeCenterX, c), pin(v, NSLayoutAttributeCenterY, c),
                                sizeConstant(v, NSLayoutAttributeWidth, 100), sizeConstant(v, NSLayoutAttributeHeight, 50)};
         },
         NSMakeRect(150, 125, 100, 50)},
        {"a fixed width and half the container's height",
         [](NSView* c, NSView* v) {
             // The multiplier 0.5 with constant 0 makes the height 300 × 0.5 = 150.
             return std::vector{pin(v, NSLayoutAttributeLeft, c, 20), pin(v, NSLayoutAttributeTop, c, 10),
                                sizeConstant(v, NSLayoutAttributeWidth, 120),
                                relate(v, NSLayoutAttributeHeight, NSLayoutRelationEqual, c, NSLayoutAttributeHeight, 0, 0.5)};
         },
         NSMakeRect(20, 10, 120, 150)},
        {"a bound beats a weaker wish",
         [](NSView* c, NSView* v) {
             auto wish = pin(v, NSLayoutAttributeLeading, c, 10);
             wish->setPriority(NSLayoutPriorityDefaultHigh);
             // The required leading of at least 50 beats the DefaultHigh wish for 10, so x = 50.
             // The trailing pin gives width 400 − 50 − 50 = 300, and the bottom pin with height 20
             // puts the top at 280.
             return std::vector{relate(v, NSLayoutAttributeLeading, NSLayoutRelationGreaterThanOrEqual, c,
                                       NSLayoutAttributeLeading, 50),
                                wish, pin(v, NSLayoutAttributeTrailing, c, -50), pin(v, NSLayoutAttributeBottom, c),
                                sizeConstant(v, NSLayoutAttributeHeight, 20)};
         },
         NSMakeRect(50, 280, 300, 20)},
        {"a trailing edge against another's leading edge",
         [](NSView* c, NSView* v) {
             // Leading at the centre (200) and trailing at 395 give width 195; top at 5 and bottom
             // at the centre (150) give height 145.
             return std::vector{pin(v, NSLayoutAttributeTrailing, c, -5), pin(v, NSLayoutAttributeTop, c, 5),
                                relate(v, NSLayoutAttributeLeading, NSLayoutRelationEqual, c, NSLayoutAttributeCenterX),
                                relate(v, NSLayoutAttributeBottom, NSLayoutRelationEqual, c, NSLayoutAttributeCenterY)};
         },
         NSMakeRect(200, 5, 195, 145)},
    };
    // Each case builds a fresh container, so no constraints carry over between cases or between
    // flipped and unflipped runs.
    for (bool flipped : {false, true}) {
        for (const Case& c : cases) {
            Ref<NSView> root = container(flipped);
            Ref<NSView> view = addPlaced(root);
            NSLayoutConstraint::activateConstraints(c.build(root, view));
            root->layoutSubtreeIfNeeded();
            EXPECT_EQ(view->frame(), inContainer(c.fromTopLeft, flipped)) << c.name << (flipped ? " (flipped)" : "");
            // Laying out the subtree never moves or resizes the root itself.
            EXPECT_EQ(root->frame(), (NSRect{CGPointZero, kContainer})) << c.name;
        }
    }
}

TEST_F(ViewLayout, NestedViewsGetFramesInTheirSuperviewsCoordinates) {
    Ref<NSView> root = container(false);
    Ref<NSView> panel = addPlaced(root, make<FlippedView>());
    Ref<NSView> inner = addPlaced(panel);
    Ref<NSView> deep = addPlaced(inner);
    NSLayoutConstraint::activateConstraints({
        pin(panel, NSLayoutAttributeLeading, root, 50), pin(panel, NSLayoutAttributeTop, root, 40),
        sizeConstant(panel, NSLayoutAttributeWidth, 200), sizeConstant(panel, NSLayoutAttributeHeight, 100),
        pin(inner, NSLayoutAttributeLeading, panel, 10), pin(inner, NSLayoutAttributeTop, panel, 20),
        pin(inner, NSLayoutAttributeTrailing, panel, -10), pin(inner, NSLayoutAttributeBottom, panel, -30),
        // Constrained to the root across two levels.
        pin(deep, NSLayoutAttributeLeft, root, 70), pin(deep, NSLayoutAttributeTop, root, 65),
        sizeConstant(deep, NSLayoutAttributeWidth, 30), sizeConstant(deep, NSLayoutAttributeHeight, 10),
    });
    root->layoutSubtreeIfNeeded();
    // In the unflipped root, a top 40 points down with height 100 gives y = 300 − 40 − 100 = 160.
    EXPECT_EQ(panel->frame(), NSMakeRect(50, 160, 200, 100));
    // Width 200 − 10 − 10 = 180 and height 100 − 20 − 30 = 50.
    EXPECT_EQ(inner->frame(), NSMakeRect(10, 20, 180, 50));  // the panel is flipped: from its top
    // Inside an unflipped view 50 high: 65 - 40 - 20 = 5 below its top.
    EXPECT_EQ(deep->frame(), NSMakeRect(10, 35, 30, 10));
    // Back in the root's unflipped coordinates, the top 65 down with height 10 gives y = 300 − 65
    // − 10 = 225.
    EXPECT_EQ(deep->convertRectToView(deep->bounds(), root), NSMakeRect(70, 225, 30, 10));
}

TEST_F(ViewLayout, LeadingAndTrailingFollowTheLayoutDirection) {
    Ref<NSView> root = container(true);
    Ref<NSView> view = addPlaced(root);
    NSLayoutConstraint::activateConstraints({pin(view, NSLayoutAttributeLeading, root, 10),
                                             sizeConstant(view, NSLayoutAttributeWidth, 100),
                                             pin(view, NSLayoutAttributeTop, root), pin(view, NSLayoutAttributeBottom, root)});
    // The direction is set only around this one layout pass and restored straight after, so later
    // layout in the application runs left to right again.
    NSApp()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirectionRightToLeft);
    root->layoutSubtreeIfNeeded();
    NSApp()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirectionLeftToRight);
    // Leading is the right edge; the constant still counts rightwards, as natively, so the view's
    // right edge lies 10 points past the container's.
    EXPECT_EQ(view->frame(), NSMakeRect(kContainer.width + 10 - 100, 0, 100, kContainer.height));
}

// A label and a button side by side in a flipped container, their widths left to their intrinsic
// sizes and content priorities.
class LabelAndButton : public ViewLayout {
protected:
    void SetUp() override {
        ViewLayout::SetUp();
        // Building in SetUp gives each test a ready root, label and button; build() can still be
        // called again for a fresh set.
        build();
    }

    // A new root with a new label and button.
    void build() {
        // Each call replaces all three references, so the previous root, label and button are no
        // longer held here.
        root = container(true);
        label = NSTextField::labelWithString("Replace the installed copy?");
        button = make<NSButton>();
        button->setTitle("Replace");
        addPlaced(root, label);
        addPlaced(root, button);
        // The intrinsic sizes are read before any constraint applies and serve as the baseline
        // every expectation compares against.
        labelSize = label->intrinsicContentSize();
        buttonSize = button->intrinsicContentSize();
        NSLayoutConstraint::activateConstraints({
            pin(label, NSLayoutAttributeLeading, root, 20),
            relate(button, NSLayoutAttributeLeading, NSLayoutRelationEqual, label, NSLayoutAttributeTrailing, 8),
            pin(label, NSLayoutAttributeTop, root, 10),
            pin(button, NSLayoutAttributeCenterY, label),
        });
    }

    // The button's trailing edge `inset` points inside the root's.
    void pinButtonTrailing(CGFloat inset) {
        // The negative constant puts the button's trailing edge `inset` points to the left of the
        // root's trailing edge.
        pin(button, NSLayoutAttributeTrailing, root, -inset)->setActive(true);
    }

    Ref<NSView> root;
    Ref<NSTextField> label;
    Ref<NSButton> button;
    NSSize labelSize, buttonSize;
};

TEST_F(LabelAndButton, TakeTheirIntrinsicSizesWhenNothingElseSizesThem) {
    // These guards make sure the intrinsic sizes are real text and title widths, so the frame
    // checks below test something.
    ASSERT_GT(labelSize.width, 50);
    ASSERT_GT(buttonSize.width, 20);
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(label->frame(), NSMakeRect(20, 10, labelSize.width, labelSize.height));
    EXPECT_EQ(button->frame().size, buttonSize);
    // The button starts 8 points after the label's trailing edge, and the label starts at 20.
    EXPECT_DOUBLE_EQ(button->frame().origin.x, 20 + labelSize.width + 8);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(button->frame()), CGRectGetMidY(label->frame()));
}

TEST_F(LabelAndButton, ContentPrioritiesDecideWhichOneStretchesOrShrinks) {
    struct Case {
        const char* name;
        NSLayoutPriority labelHugging, buttonHugging, labelCompression, buttonCompression;
        // Room for both (positive: spare room; negative: too little).
        CGFloat room;
        bool labelKeepsItsWidth;
    };
    // The lower hugging priority decides which view stretches when there is spare room; the lower
    // compression resistance decides which view shrinks when room is short.
    const std::vector<Case> cases = {
        {"the button hugs less and stretches", 251, 250, 750, 750, 60, true},
        {"the label hugs less and stretches", 250, 251, 750, 750, 60, false},
        {"the label resists less and shrinks", 250, 250, 749, 750, -30, false},
        {"the button resists less and shrinks", 250, 250, 750, 749, -30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh build per case keeps the previous case's trailing pin and priorities from
        // lingering.
        build();
        label->setContentHuggingPriority(c.labelHugging, NSLayoutConstraintOrientationHorizontal);
        button->setContentHuggingPriority(c.buttonHugging, NSLayoutConstraintOrientationHorizontal);
        label->setContentCompressionResistancePriority(c.labelCompression, NSLayoutConstraintOrientationHorizontal);
        button->setContentCompressionResistancePriority(c.buttonCompression, NSLayoutConstraintOrientationHorizontal);
        // The inset leaves exactly `room` points beyond the intrinsic widths. With room 60, the
        // button's trailing edge sits 60 points further right than the intrinsic widths reach;
        // with −30, it sits 30 points short.
        const CGFloat inset = kContainer.width - (20 + labelSize.width + 8 + buttonSize.width) - c.room;
        pinButtonTrailing(inset);
        root->layoutSubtreeIfNeeded();
        const CGFloat labelWidth = label->frame().size.width;
        const CGFloat buttonWidth = button->frame().size.width;
        // The two widths together must absorb exactly `room`; the 1e-9 tolerance covers
        // floating-point rounding in the sums.
        EXPECT_NEAR(labelWidth + buttonWidth, labelSize.width + buttonSize.width + c.room, 1e-9);
        // Only the view that should not give way is checked against its intrinsic width; the other
        // takes whatever remains.
        if (c.labelKeepsItsWidth) {
            EXPECT_DOUBLE_EQ(labelWidth, labelSize.width);
        } else {
            EXPECT_DOUBLE_EQ(buttonWidth, buttonSize.width);
        }
        // Controls hug vertically at DefaultHigh: neither is stretched to the other's height.
        EXPECT_EQ(label->frame().size.height, labelSize.height);
        EXPECT_EQ(button->frame().size.height, buttonSize.height);
    }
}

TEST_F(LabelAndButton, FollowANewTextAfterTheNextLayoutPass) {
    root->layoutSubtreeIfNeeded();
    const CGFloat shortWidth = label->frame().size.width;
    label->setStringValue("Replace the installed copy of the product now?");
    const NSSize longer = label->intrinsicContentSize();
    ASSERT_GT(longer.width, shortWidth);
    EXPECT_EQ(label->frame().size.width, shortWidth);  // frames change only in a layout pass
    root->layoutSubtreeIfNeeded();
    // The next pass picks up the new intrinsic width and pushes the button along with it.
    EXPECT_EQ(label->frame().size.width, longer.width);
    EXPECT_DOUBLE_EQ(button->frame().origin.x, 20 + longer.width + 8);

    button->setTitle("OK");
    root->layoutSubtreeIfNeeded();
    // A shorter title shrinks the button to its new intrinsic size at the next pass.
    EXPECT_EQ(button->frame().size, button->intrinsicContentSize());
}

TEST_F(ViewLayout, ImageViewsTakeTheImageSizeAndStretchEitherWay) {
    Ref<NSView> root = container(true);
    auto image = make<NSImage>(NSMakeSize(24, 16));
    auto imageView = NSImageView::imageViewWithImage(image);
    addPlaced(root, imageView);
    NSLayoutConstraint::activateConstraints({pin(imageView, NSLayoutAttributeLeading, root, 5),
                                             pin(imageView, NSLayoutAttributeTop, root, 5)});
    root->layoutSubtreeIfNeeded();
    // With only its top-left corner pinned, the image view takes the image's 24 × 16 size.
    EXPECT_EQ(imageView->frame(), NSMakeRect(5, 5, 24, 16));

    // Pinned at the bottom at a priority above the vertical hugging of an image view (250).
    Ref<NSLayoutConstraint> bottom = pin(imageView, NSLayoutAttributeBottom, root, -5);
    // A priority of 300 beats the vertical hugging of 250, so the view stretches to 300 − 5 − 5 =
    // 290 points high; its width stays at 24.
    bottom->setPriority(300);
    bottom->setActive(true);
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(imageView->frame(), NSMakeRect(5, 5, 24, kContainer.height - 10));
}

TEST_F(ViewLayout, ChangingAConstantMovesOnlyWhatDependsOnIt) {
    Ref<NSView> root = container(true);
    Ref<NSView> a = addPlaced(root);
    Ref<NSView> b = addPlaced(root);
    Ref<NSLayoutConstraint> indent = pin(a, NSLayoutAttributeLeading, root, 10);
    Ref<NSLayoutConstraint> gap = relate(b, NSLayoutAttributeTop, NSLayoutRelationEqual, a, NSLayoutAttributeBottom, 4);
    NSLayoutConstraint::activateConstraints({indent, gap, pin(a, NSLayoutAttributeTop, root, 10),
                                             sizeConstant(a, NSLayoutAttributeWidth, 50), sizeConstant(a, NSLayoutAttributeHeight, 20),
                                             pin(b, NSLayoutAttributeLeading, root), pin(b, NSLayoutAttributeTrailing, root),
                                             sizeConstant(b, NSLayoutAttributeHeight, 30)});
    root->layoutSubtreeIfNeeded();
    struct Step {
        CGFloat indent, gap;
        NSRect a, b;
    };
    // `b`'s top is `a`'s bottom plus the gap: 10 + 20 + 4 = 34, then 42.5 with a gap of 12.5, then
    // 30 with a gap of 0. Changing the indent moves only `a`.
    const std::vector<Step> steps = {
        {10, 4, NSMakeRect(10, 10, 50, 20), NSMakeRect(0, 34, 400, 30)},
        {35, 4, NSMakeRect(35, 10, 50, 20), NSMakeRect(0, 34, 400, 30)},
        {35, 12.5, NSMakeRect(35, 10, 50, 20), NSMakeRect(0, 42.5, 400, 30)},
        {-5, 0, NSMakeRect(-5, 10, 50, 20), NSMakeRect(0, 30, 400, 30)},
    };
    for (const Step& step : steps) {
        indent->setConstant(step.indent);
        gap->setConstant(step.gap);
        root->layoutSubtreeIfNeeded();
        EXPECT_EQ(a->frame(), step.a) << step.indent << ", " << step.gap;
        EXPECT_EQ(b->frame(), step.b) << step.indent << ", " << step.gap;
    }

    // A priority change takes effect too: the weaker wish for the indent loses to a new one.
    indent->setPriority(NSLayoutPriorityDefaultLow);
    Ref<NSLayoutConstraint> other = pin(a, NSLayoutAttributeLeading, root, 77);
    other->setPriority(NSLayoutPriorityDefaultHigh);
    other->setActive(true);
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(a->frame().origin.x, 77);
    other->setActive(false);
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(a->frame().origin.x, -5);
}

TEST_F(ViewLayout, ViewsThatTranslateTheirMasksKeepAutoresizingWhenConstraintsMentionThem) {
    Ref<NSView> root = container(false);
    // Frame-based: fills the width, 40 high, 20 below the top.
    auto banner = make<NSView>(NSMakeRect(0, 240, 400, 40));
    // A flexible bottom margin keeps the banner 20 points below the top, and it stretches with the
    // root's width.
    banner->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
    root->addSubview(banner);
    Ref<NSView> below = addPlaced(root);
    NSLayoutConstraint::activateConstraints({
        relate(below, NSLayoutAttributeTop, NSLayoutRelationEqual, banner, NSLayoutAttributeBottom, 10),
        pin(below, NSLayoutAttributeLeading, banner, 30), pin(below, NSLayoutAttributeTrailing, banner, -30),
        sizeConstant(below, NSLayoutAttributeHeight, 50),
    });
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(banner->frame(), NSMakeRect(0, 240, 400, 40));
    // In the unflipped root, `below`'s top is 10 under the banner's bottom at 240, so y = 240 − 10
    // − 50 = 180; its width is 400 − 30 − 30 = 340.
    EXPECT_EQ(below->frame(), NSMakeRect(30, 180, 340, 50));

    // The root's frame is its own (it translates its mask); the banner follows its mask.
    root->setFrameSize(NSMakeSize(600, 500));
    root->layoutSubtreeIfNeeded();
    // Growing to 600 × 500 keeps the 20-point top margin: y = 500 − 20 − 40 = 440, and the width
    // becomes 600.
    EXPECT_EQ(banner->frame(), NSMakeRect(0, 440, 600, 40));
    // y = 440 − 10 − 50 = 380 and width = 600 − 60 = 540.
    EXPECT_EQ(below->frame(), NSMakeRect(30, 380, 540, 50));

    // Moved by code, the banner keeps its new place and the constraints follow it.
    banner->setFrame(NSMakeRect(100, 300, 200, 40));
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(banner->frame(), NSMakeRect(100, 300, 200, 40));
    // y = 300 − 10 − 50 = 240, x = 100 + 30 = 130 and width = 200 − 60 = 140.
    EXPECT_EQ(below->frame(), NSMakeRect(130, 240, 140, 50));
}

TEST_F(ViewLayout, FittingSizeIsTheSmallestSizeTheSubtreeAllows) {
    auto box = make<NSView>(NSMakeRect(0, 0, 500, 500));
    auto label = NSTextField::labelWithString("Installing");
    addPlaced(box, label);
    auto button = make<NSButton>();
    addPlaced(box, button);
    NSLayoutConstraint::activateConstraints({
        pin(label, NSLayoutAttributeLeading, box, 12), pin(label, NSLayoutAttributeTop, box, 8),
        relate(box, NSLayoutAttributeTrailing, NSLayoutRelationGreaterThanOrEqual, label, NSLayoutAttributeTrailing, 12),
        relate(button, NSLayoutAttributeTop, NSLayoutRelationEqual, label, NSLayoutAttributeBottom, 6),
        pin(button, NSLayoutAttributeLeading, label), sizeConstant(button, NSLayoutAttributeWidth, 200),
        pin(box, NSLayoutAttributeBottom, button, 10),
    });
    const NSSize labelSize = label->intrinsicContentSize();
    const NSSize buttonSize = button->intrinsicContentSize();
    // The button is wider than the label, but nothing ties the box's trailing edge to it.
    EXPECT_EQ(box->fittingSize(), NSMakeSize(12 + labelSize.width + 12, 8 + labelSize.height + 6 + buttonSize.height + 10));
    EXPECT_EQ(box->frame().size, NSMakeSize(500, 500));  // measuring sets no frame
    EXPECT_EQ(label->fittingSize(), labelSize);
    // A view with no constraints and no content fits in a zero size.
    EXPECT_EQ(make<NSView>()->fittingSize(), CGSizeZero);
}

// Records its updateConstraints calls and makes its constraint there.
class SelfConstrainingView : public NSView {
    OBJC_CLASS(SelfConstrainingView, NSView)
public:
    OBJC_OVERRIDE(void, updateConstraints)
    CGFloat width = 10;
    int updates = 0;
    Ref<NSLayoutConstraint> widthConstraint;
};
OBJC_CLASS_IMPLEMENTATION(SelfConstrainingView);

// Makes and activates the width constraint on the first call only; later calls just copy `width`
// into its constant.
void SelfConstrainingView::updateConstraintsImpl() {
    ++updates;
    if (!widthConstraint) {
        widthConstraint = sizeConstant(this, NSLayoutAttributeWidth, width);
        widthConstraint->setActive(true);
    }
    widthConstraint->setConstant(width);
    NSView::updateConstraintsImpl();
}

TEST_F(ViewLayout, UpdateConstraintsRunsInTheNextLayoutPassWhenAskedFor) {
    Ref<NSView> root = container(true);
    auto view = make<SelfConstrainingView>();
    addPlaced(root, view);
    NSLayoutConstraint::activateConstraints({pin(view, NSLayoutAttributeLeading, root), pin(view, NSLayoutAttributeTop, root),
                                             pin(view, NSLayoutAttributeBottom, root)});
    // Asking explicitly makes the first pass call updateConstraints and create the width
    // constraint.
    view->setNeedsUpdateConstraints(true);
    EXPECT_TRUE(view->needsUpdateConstraints());
    root->layoutSubtreeIfNeeded();
    EXPECT_FALSE(view->needsUpdateConstraints());
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(view->frame().size.width, 10);

    view->width = 64;
    root->layoutSubtreeIfNeeded();
    // Changing `width` alone doesn't mark the view, so the next pass skips updateConstraints and
    // keeps the old width of 10.
    EXPECT_EQ(view->updates, 1);
    view->setNeedsUpdateConstraints(true);
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(view->updates, 2);
    EXPECT_EQ(view->frame().size.width, 64);
}

}  // namespace
