/*
 * Tests how NSButtonCell places the image and title within its bounds for every image position and
 * layout direction, how it adds them up into a natural size, and how the button draws and sizes
 * itself through the cell. ButtonCellTest gives each test a 220 × 60 button titled "Install" with
 * a 16 × 16 red image. The layout direction is set on the shared application, so TearDown restores
 * left-to-right. Two subclasses, FixedCell and UndimmedCell, override layout, drawing and dimming
 * hooks, so the pixel checks made through ControlWindowTest's show, at and darkestRed can tell
 * whether the button used them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/NSApplication.h"
#include "platform/ui/NSButton.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Serves both as the button's frame and as the bounds passed to the cell's layout methods.
constexpr NSRect kBounds{{0, 0}, {220, 60}};
constexpr NSSize kImageSize{16, 16};

class ButtonCellTest : public ControlWindowTest {
protected:
    void SetUp() override {
        ControlWindowTest::SetUp();
        button->setTitle("Install");
        button->setImage(solidImage(kImageSize, 1, 0, 0));
    }
    void TearDown() override {
        // Resets the application-wide direction before the base teardown, so a right-to-left case
        // cannot leak into later tests.
        NSApp()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirectionLeftToRight);
        ControlWindowTest::TearDown();
    }
    // Fetches the button's current cell on every call, so tests that replace the cell see the new
    // one.
    Ref<NSButtonCell> cell() { return Ref<NSButtonCell>(static_cast<NSButtonCell*>(button->cell().get())); }

    // This member initialiser runs before SetUp, so the button already exists when SetUp gives it
    // a title and image.
    Ref<NSButton> button = make<NSButton>(kBounds);
};

// The edges are inclusive: a rectangle equal to outer counts as inside.
bool inside(NSRect inner, NSRect outer) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

// ---- where image and title go -------------------------------------------------------------------

enum class Where { left, right, above, below, imageAlone, titleAlone, overlapping };

// where states the expected relation between the image rectangle and the title rectangle for one
// position and direction.
struct PlaceCase {
    const char* name;
    NSCellImagePosition position;
    NSUserInterfaceLayoutDirection direction;
    Where where;
};

class Placing : public ButtonCellTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placing, ImageAndTitleKeepApartInsideTheBounds) {
    const PlaceCase& c = GetParam();
    NSApp()->setUserInterfaceLayoutDirection(c.direction);
    button->setImagePosition(c.position);
    // Each case runs four times, pinned or hugging and borderless or bordered; SCOPED_TRACE labels
    // a failure with its combination.
    for (bool hug : {false, true}) {
        for (bool bordered : {false, true}) {
            SCOPED_TRACE(std::string(hug ? "hugging" : "pinned") + (bordered ? ", bordered" : ", borderless"));
            button->setImageHugsTitle(hug);
            button->setBordered(bordered);
            const NSRect image = cell()->imageRectForBounds(kBounds);
            const NSRect title = cell()->titleRectForBounds(kBounds);
            EXPECT_TRUE(inside(image, kBounds));
            EXPECT_TRUE(inside(title, kBounds));
            // Only NSImageOverlaps may intersect. An empty rectangle never intersects, so the
            // image-only and title-only cases pass this check through their empty rectangle.
            EXPECT_EQ(c.where == Where::overlapping, CGRectIntersectsRect(image, title));
            switch (c.where) {
                // The comparisons use ≤, so the two rectangles may touch but must not overlap
                // along the axis that is checked.
                case Where::left: EXPECT_LE(CGRectGetMaxX(image), title.origin.x); break;
                case Where::right: EXPECT_LE(CGRectGetMaxX(title), image.origin.x); break;
                case Where::above: EXPECT_LE(CGRectGetMaxY(image), title.origin.y); break;
                case Where::below: EXPECT_LE(CGRectGetMaxY(title), image.origin.y); break;
                case Where::imageAlone: EXPECT_TRUE(CGRectIsEmpty(title)); break;
                case Where::titleAlone: EXPECT_TRUE(CGRectIsEmpty(image)); break;
                case Where::overlapping: break;
            }
            if (c.where != Where::titleAlone) {
                // The image keeps its natural 16 × 16 size in every layout that shows it; nothing
                // scales it to fit the 220 × 60 bounds.
                EXPECT_EQ(kImageSize, image.size);
            }
            if (c.where != Where::imageAlone) {
                EXPECT_GT(title.size.height, 0);
            }
        }
    }
}

constexpr auto LTR = NSUserInterfaceLayoutDirectionLeftToRight;
constexpr auto RTL = NSUserInterfaceLayoutDirectionRightToLeft;

// Left and right ignore the direction. Leading and trailing swap under right-to-left, so
// leadingRTL expects right and trailingRTL expects left. The vertical, single-content and overlap
// positions are the same in both directions.
INSTANTIATE_TEST_SUITE_P(Table, Placing,
                         ::testing::Values(PlaceCase{"leftLTR", NSImageLeft, LTR, Where::left},
                                           PlaceCase{"leftRTL", NSImageLeft, RTL, Where::left},
                                           PlaceCase{"rightLTR", NSImageRight, LTR, Where::right},
                                           PlaceCase{"rightRTL", NSImageRight, RTL, Where::right},
                                           PlaceCase{"leadingLTR", NSImageLeading, LTR, Where::left},
                                           PlaceCase{"leadingRTL", NSImageLeading, RTL, Where::right},
                                           PlaceCase{"trailingLTR", NSImageTrailing, LTR, Where::right},
                                           PlaceCase{"trailingRTL", NSImageTrailing, RTL, Where::left},
                                           PlaceCase{"aboveLTR", NSImageAbove, LTR, Where::above},
                                           PlaceCase{"aboveRTL", NSImageAbove, RTL, Where::above},
                                           PlaceCase{"belowLTR", NSImageBelow, LTR, Where::below},
                                           PlaceCase{"belowRTL", NSImageBelow, RTL, Where::below},
                                           PlaceCase{"onlyLTR", NSImageOnly, LTR, Where::imageAlone},
                                           PlaceCase{"onlyRTL", NSImageOnly, RTL, Where::imageAlone},
                                           PlaceCase{"noImageLTR", NSNoImage, LTR, Where::titleAlone},
                                           PlaceCase{"noImageRTL", NSNoImage, RTL, Where::titleAlone},
                                           PlaceCase{"overlapsLTR", NSImageOverlaps, LTR, Where::overlapping},
                                           PlaceCase{"overlapsRTL", NSImageOverlaps, RTL, Where::overlapping}),
                         [](const ::testing::TestParamInfo<PlaceCase>& p) { return std::string(p.param.name); });

struct SwapCase {
    const char* name;
    NSCellImagePosition position;
    NSUserInterfaceLayoutDirection direction;
    NSCellImagePosition sameAs;
};

class LeadingTrailing : public ButtonCellTest, public ::testing::WithParamInterface<SwapCase> {};

// Measures with the fixed position first, then switches to leading or trailing and expects
// identical rectangles. The resolved layout must equal left or right exactly, not merely fall on
// the same side.
TEST_P(LeadingTrailing, ResolveByTheLayoutDirection) {
    const SwapCase& c = GetParam();
    NSApp()->setUserInterfaceLayoutDirection(c.direction);
    button->setImagePosition(c.sameAs);
    const NSRect image = cell()->imageRectForBounds(kBounds);
    const NSRect title = cell()->titleRectForBounds(kBounds);
    button->setImagePosition(c.position);
    EXPECT_EQ(image, cell()->imageRectForBounds(kBounds));
    EXPECT_EQ(title, cell()->titleRectForBounds(kBounds));
}

INSTANTIATE_TEST_SUITE_P(Table, LeadingTrailing,
                         ::testing::Values(SwapCase{"leadingLTR", NSImageLeading, LTR, NSImageLeft},
                                           SwapCase{"leadingRTL", NSImageLeading, RTL, NSImageRight},
                                           SwapCase{"trailingLTR", NSImageTrailing, LTR, NSImageRight},
                                           SwapCase{"trailingRTL", NSImageTrailing, RTL, NSImageLeft}),
                         [](const ::testing::TestParamInfo<SwapCase>& p) { return std::string(p.param.name); });

TEST_F(ButtonCellTest, HuggingMakesOneCentredBlockAndPinningKeepsTheImageAtItsEdge) {
    button->setBordered(false);
    button->setImagePosition(NSNoImage);
    // Borderless with no image, the natural width is the title's width alone.
    const CGFloat titleWidth = cell()->cellSize().width;
    button->setImagePosition(NSImageLeft);
    // The gap is what the image-left width holds beyond the image and the title: cell width − 16 −
    // title width.
    const CGFloat gap = cell()->cellSize().width - kImageSize.width - titleWidth;
    ASSERT_GT(gap, 0);

    NSRect image = cell()->imageRectForBounds(kBounds);
    NSRect title = cell()->titleRectForBounds(kBounds);
    // Without hugging, the image sits at x 0 and the title's rectangle runs to x 220, the full
    // remaining width.
    EXPECT_EQ(0, image.origin.x) << "pinned to the left edge";
    EXPECT_EQ(CGRectGetMaxX(kBounds), CGRectGetMaxX(title)) << "the title has all the rest";

    button->setImageHugsTitle(true);
    image = cell()->imageRectForBounds(kBounds);
    title = cell()->titleRectForBounds(kBounds);
    // Hugging keeps the same gap between image and title as the natural size holds.
    EXPECT_DOUBLE_EQ(gap, title.origin.x - CGRectGetMaxX(image));
    // The margin left of the image equals the margin right of the title, so the image, gap and
    // title form one centred block.
    EXPECT_DOUBLE_EQ(image.origin.x, CGRectGetMaxX(kBounds) - CGRectGetMaxX(title)) << "centred";

    // Right alignment moves the title's right edge back to x 220 even while hugging.
    button->setAlignment(NSTextAlignmentRight);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(kBounds), CGRectGetMaxX(cell()->titleRectForBounds(kBounds)));
}

TEST_F(ButtonCellTest, TheNaturalSizeAddsUpImageGapAndTitle) {
    button->setBordered(false);
    button->setImagePosition(NSNoImage);
    const NSSize title = cell()->cellSize();
    button->setImagePosition(NSImageOnly);
    // Borderless and image only, the natural size is exactly the image's 16 × 16.
    EXPECT_EQ(kImageSize, cell()->cellSize());
    button->setImagePosition(NSImageLeft);
    const NSSize beside = cell()->cellSize();
    const CGFloat gap = beside.width - kImageSize.width - title.width;
    EXPECT_GT(gap, 0);
    // Side by side, the height is the taller of the image and the title.
    EXPECT_EQ(std::max(kImageSize.height, title.height), beside.height);
    button->setImagePosition(NSImageAbove);
    // Stacked, the width is the wider of the two, and the same gap separates them vertically as it
    // does horizontally.
    EXPECT_EQ(NSMakeSize(std::max(kImageSize.width, title.width), kImageSize.height + gap + title.height),
              cell()->cellSize());
    // The button's intrinsic size is the cell's natural size.
    EXPECT_EQ(cell()->cellSize(), button->intrinsicContentSize());

    // The bezel adds the same room to every layout.
    button->setBordered(true);
    const NSSize aboveBordered = cell()->cellSize();
    button->setImagePosition(NSNoImage);
    const NSSize titleBordered = cell()->cellSize();
    EXPECT_GT(titleBordered.width, title.width);
    EXPECT_GT(titleBordered.height, title.height);
    // The bezel's extra width and height for the image-above layout equal the extra it adds to the
    // title alone.
    EXPECT_EQ(titleBordered.width - title.width, aboveBordered.width - std::max(kImageSize.width, title.width));
    EXPECT_EQ(titleBordered.height - title.height, aboveBordered.height - (kImageSize.height + gap + title.height));
}

// ---- a cell subclass decides what the button draws and how large it is -----------------------

class FixedCell : public NSButtonCell {
    // Returns fixed sizes and rectangles whatever bounds it is given. It records each frame
    // drawTitle receives, then draws through the base class, so the test can see which rectangle
    // the button drew the title in.
    OBJC_CLASS(FixedCell, NSButtonCell)
public:
    OBJC_OVERRIDE(NSSize, cellSize)
    OBJC_OVERRIDE(NSRect, titleRectForBounds, NSRect)
    OBJC_OVERRIDE(NSRect, imageRectForBounds, NSRect)
    OBJC_OVERRIDE(NSRect, drawTitle, NSAttributedString*, NSRect, NSView*)
    std::vector<NSRect> titleFrames;
};
OBJC_CLASS_IMPLEMENTATION(FixedCell);
// 123 × 45 matches no measured size of "MM", so seeing it proves the override was used.
NSSize FixedCell::cellSizeImpl() { return NSMakeSize(123, 45); }
NSRect FixedCell::titleRectForBoundsImpl(NSRect) { return NSMakeRect(100, 8, 100, 40); }
NSRect FixedCell::imageRectForBoundsImpl(NSRect) { return NSMakeRect(4, 4, 16, 16); }
// The frame is recorded before forwarding, so the base drawing still takes place.
NSRect FixedCell::drawTitleImpl(NSAttributedString* title, NSRect frame, NSView* view) {
    titleFrames.push_back(frame);
    return NSButtonCell::drawTitleImpl(title, frame, view);
}

TEST_F(ButtonCellTest, TheButtonSizesAndDrawsThroughTheCellsOverridableMethods) {
    // The button spans window pixels x 20…240, y 40…100 (from the top).
    button->setFrame(NSMakeRect(20, 20, 220, 60));
    auto fixed = make<FixedCell>();
    button->setCell(fixed);
    button->setBordered(false);
    button->setTitle("MM");
    button->setFont(NSFont::boldSystemFontOfSize(24));
    button->setImage(solidImage(kImageSize, 1, 0, 0));
    button->setImagePosition(NSImageLeft);
    // The intrinsic size comes from the overridden cellSize, not from measuring the 24-point
    // title.
    EXPECT_EQ(NSMakeSize(123, 45), button->intrinsicContentSize());
    show(button);

    // The image rectangle (4, 4, 16, 16) covers window pixels x 24…40, y 44…60, so pixel (32, 52)
    // must be red.
    EXPECT_EQ(kRed, at(20 + 12, 40 + 12)) << "the image where imageRectForBounds: puts it";
    // Window pixel x 28 is cell x 8, inside the x 0…16 column where the base cell pins a left
    // image.
    EXPECT_EQ(kWhite, at(20 + 8, 40 + 30)) << "not where the base cell would put it";
    ASSERT_FALSE(fixed->titleFrames.empty());
    // drawTitle receives exactly the rectangle titleRectForBounds: returns.
    EXPECT_EQ(NSMakeRect(100, 8, 100, 40), fixed->titleFrames.back());
    EXPECT_LT(darkestRed(NSMakeRect(20 + 100, 40 + 8, 100, 40)), 100) << "the title is drawn in its rectangle";
    // The red image leaves the red channel at 255, so only title ink lowers it. Cell x 24…94 lies
    // between the image's right edge at 20 and the title rectangle at 100, so no ink may fall
    // there.
    EXPECT_EQ(255, darkestRed(NSMakeRect(20 + 24, 40, 70, 60))) << "and nowhere else";

    button->sizeToFit();
    // sizeToFit takes its size from the overridden cellSize as well.
    EXPECT_EQ(NSMakeSize(123, 45), button->frame().size);
}

// ---- dimmed and alternate contents -----------------------------------------------------------------

class UndimmedCell : public NSButtonCell {
    // Always answers false to the dimming hook, so a disabled button with this cell draws its
    // title like an enabled one.
    OBJC_CLASS(UndimmedCell, NSButtonCell)
public:
    OBJC_OVERRIDE(bool, _shouldDrawTextWithDisabledAppearance)
};
OBJC_CLASS_IMPLEMENTATION(UndimmedCell);
bool UndimmedCell::_shouldDrawTextWithDisabledAppearanceImpl() { return false; }

TEST_F(ButtonCellTest, ADisabledTitleIsDimmedUnlessTheCellSaysOtherwise) {
    // Three buttons side by side (window pixels x 0…80, 80…160, 160…240; y 20…100).
    auto makeButton = [&](CGFloat x, Ref<NSButtonCell> buttonCell, bool enabled) {
        auto b = make<NSButton>(NSMakeRect(x, 20, 80, 80));
        // A null cell keeps the button's default cell.
        if (buttonCell) b->setCell(buttonCell);
        b->setBordered(false);
        b->setTitle("M");
        b->setFont(NSFont::boldSystemFontOfSize(40));
        b->setEnabled(enabled);
        show(b);
    };
    makeButton(0, nullptr, true);
    makeButton(80, nullptr, false);
    makeButton(160, make<UndimmedCell>(), false);

    // The darkest red value over the enabled title is the baseline ink level for the other two
    // buttons.
    const int plain = darkestRed(NSMakeRect(0, 20, 80, 80));
    EXPECT_LT(plain, 60);
    // The dimmed title's darkest pixel must be at least 80 levels lighter than the enabled one.
    EXPECT_GT(darkestRed(NSMakeRect(80, 20, 80, 80)), plain + 80) << "dimmed";
    EXPECT_EQ(plain, darkestRed(NSMakeRect(160, 20, 80, 80))) << "drawn like an enabled title";
}

struct AlternateCase {
    const char* name;
    bool highlighted;
    NSControlStateValue state;
    // highlightsBy and showsStateBy are the masks that decide whether highlighting or the on state
    // shows the alternate contents.
    NSCellStyleMask highlightsBy;
    NSCellStyleMask showsStateBy;
    RGBA shown;
};

class AlternateContents : public ButtonCellTest, public ::testing::WithParamInterface<AlternateCase> {};

TEST_P(AlternateContents, ShowWhilePressedOrOnAsTheMasksSay) {
    const AlternateCase& c = GetParam();
    // A 40 × 40 borderless image button at window pixels x 20…60, y 60…100.
    auto b = make<NSButton>(NSMakeRect(20, 20, 40, 40));
    b->setBordered(false);
    b->setImagePosition(NSImageOnly);
    b->setImage(solidImage(kImageSize, 1, 0, 0));
    b->setAlternateImage(solidImage(kImageSize, 0, 0, 1));
    // A typed handle to the button's cell, needed to set the two masks.
    Ref<NSButtonCell> bc(static_cast<NSButtonCell*>(b->cell().get()));
    bc->setHighlightsBy(c.highlightsBy);
    bc->setShowsStateBy(c.showsStateBy);
    b->setState(c.state);
    // The highlight is set directly on the cell, without any mouse tracking.
    bc->setHighlighted(c.highlighted);
    show(b);
    // Window pixel (40, 80) is the centre of the button, which spans x 20…60, y 60…100, and so
    // falls on the 16 × 16 image.
    EXPECT_EQ(c.shown, at(40, 80));
}

// The blue alternate image shows only when the cell is highlighted with the contents mask in
// highlightsBy, or is on with the contents mask in showsStateBy; every other row shows the red
// image.
INSTANTIATE_TEST_SUITE_P(
    Table, AlternateContents,
    ::testing::Values(
        AlternateCase{"resting", false, NSControlStateValueOff, NSContentsCellMask, NSNoCellMask, kRed},
        AlternateCase{"pressedShowsContents", true, NSControlStateValueOff, NSContentsCellMask, NSNoCellMask, kBlue},
        AlternateCase{"pressedWithoutContentsMask", true, NSControlStateValueOff, NSNoCellMask, NSNoCellMask, kRed},
        AlternateCase{"onShowsContents", false, NSControlStateValueOn, NSNoCellMask, NSContentsCellMask, kBlue},
        AlternateCase{"onWithoutStateMask", false, NSControlStateValueOn, NSContentsCellMask, NSNoCellMask, kRed}),
    [](const ::testing::TestParamInfo<AlternateCase>& p) { return std::string(p.param.name); });

}  // namespace
