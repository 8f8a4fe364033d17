/*
 * Checks how ZRButtonCell sizes and places a button's image and title by building each button
 * twice. zrButton swaps in a ZRButtonCell and adds the space and margins. plainButton keeps the
 * default cell with the same position, alignment and hugging, and its sizes and rectangles are the
 * baseline the expectations add to. The parameterised suites run the same checks across image
 * positions and layout directions; the direction is application-wide state set through NSApp and
 * put back in TearDown. The last test draws the button in the fixture's window and compares its
 * pixels while pressed and while disabled.
 */
#include <gtest/gtest.h>

#include <string>

#include "ZRKit/ZRButtonCell.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSButton.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Bounds of 200 by 40, so the horizontal centre is 100 and the vertical centre 20; the centring
// expectations are built from these numbers.
constexpr NSRect kBounds{{0, 0}, {200, 40}};
// With a 16-point image, a vertically centred image starts at 20 - 8 = 12.
constexpr NSSize kImageSize{16, 16};
// Gap between image and title: it widens the cell for side images and heightens it for stacked
// ones.
constexpr double kSpace = 3;
// Inset on each horizontal side, so every ZRButtonCell here grows by 2 × 10 = 20 in width over the
// plain cell.
constexpr double kMargin = 10;

// A button set up as the installer's buttons are: the values read, the cell swapped, the values
// put back, then the space and the margin.
Ref<NSButton> zrButton(NSCellImagePosition position, NSTextAlignment alignment, bool hugs) {
    auto button = make<NSButton>(kBounds);
    button->setImage(solidImage(kImageSize, 0, 0, 1));
    button->setTitle("Install now");
    // Title, image, font and enabled state are read before setCell because afterwards the button
    // answers from the new cell; they are put back below, after the border and focus ring are
    // turned off.
    const NSString title = button->title();
    Ref<NSImage> image = button->image();
    Ref<NSFont> font = button->font();
    const bool enabled = button->isEnabled();
    auto cell = make<ZRButtonCell>();
    button->setCell(cell);
    button->setBordered(false);
    button->setFocusRingType(NSFocusRingTypeNone);
    button->setImage(image);
    button->setImagePosition(position);
    button->setTitle(title);
    button->setFont(font);
    button->setAlignment(alignment);
    button->setEnabled(enabled);
    button->setImageHugsTitle(hugs);
    // Space and margin live on the cell rather than the button, so they are set through the cell
    // once the button settings are done.
    cell->setTitleImageSpace(kSpace);
    cell->setHorizontalMarigin(kMargin);
    return button;
}

// Used only on buttons from zrButton, whose cell is the ZRButtonCell installed there.
Ref<ZRButtonCell> cellOf(NSButton* button) { return Ref<ZRButtonCell>(static_cast<ZRButtonCell*>(button->cell().get())); }

// The same button with a plain button cell: what "inherited" means in the cell's rules.
Ref<NSButton> plainButton(NSCellImagePosition position, NSTextAlignment alignment, bool hugs) {
    // Same image, title, position, alignment and hugging, but no cell swap, space, margin or font
    // reset, so its cellSize and titleRect are what ZRButtonCell is compared against.
    auto button = make<NSButton>(kBounds);
    button->setImage(solidImage(kImageSize, 0, 0, 1));
    button->setTitle("Install now");
    button->setBordered(false);
    button->setImagePosition(position);
    button->setAlignment(alignment);
    button->setImageHugsTitle(hugs);
    return button;
}

class ZRButtonCellTest : public ControlWindowTest {
protected:
    // Layout direction is set on the shared application object, so it is reset to left-to-right
    // here or it would carry into the tests that follow.
    void TearDown() override {
        NSApp()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirectionLeftToRight);
        ControlWindowTest::TearDown();
    }
    void setDirection(NSUserInterfaceLayoutDirection d) { NSApp()->setUserInterfaceLayoutDirection(d); }
};

// One row of a side-placement table: name becomes the test's suffix, and position is read together
// with direction since leading and trailing change sides in right-to-left.
struct SideCase {
    const char* name;
    NSCellImagePosition position;
    NSUserInterfaceLayoutDirection direction;
};

class ImageOnTheLeft : public ZRButtonCellTest, public ::testing::WithParamInterface<SideCase> {};

// Worked for a plain width W: cellSize is W + 3 + 20 wide and contentSize W + 3 with the margins
// left out; the image sits at (10, 12) and the title starts at 10 + 16 + 3 = 29.
TEST_P(ImageOnTheLeft, ImageAtTheLeftInsetAndTitleAfterTheSpace) {
    setDirection(GetParam().direction);
    auto button = zrButton(GetParam().position, NSTextAlignmentLeft, false);
    Ref<ZRButtonCell> cell = cellOf(button);
    const NSSize inherited = plainButton(GetParam().position, NSTextAlignmentLeft, false)->cell()->cellSize();
    EXPECT_EQ(cell->cellSize(), NSMakeSize(inherited.width + kSpace + 2 * kMargin, inherited.height));
    EXPECT_EQ(cell->contentSize(), NSMakeSize(inherited.width + kSpace, inherited.height));
    const NSRect image = cell->imageRectForBounds(kBounds);
    EXPECT_EQ(image, NSMakeRect(kMargin, 20 - kImageSize.height / 2, kImageSize.width, kImageSize.height));
    EXPECT_DOUBLE_EQ(cell->titleRectForBounds(kBounds).origin.x, kMargin + kImageSize.width + kSpace);
}

// All four rows put the image on the left: an explicit left in either direction, leading in
// left-to-right and trailing in right-to-left.
INSTANTIATE_TEST_SUITE_P(Table, ImageOnTheLeft,
                         ::testing::Values(SideCase{"left", NSImageLeft, NSUserInterfaceLayoutDirectionLeftToRight},
                                           SideCase{"leftInRightToLeft", NSImageLeft,
                                                    NSUserInterfaceLayoutDirectionRightToLeft},
                                           SideCase{"leading", NSImageLeading, NSUserInterfaceLayoutDirectionLeftToRight},
                                           SideCase{"trailingInRightToLeft", NSImageTrailing,
                                                    NSUserInterfaceLayoutDirectionRightToLeft}),
                         [](const ::testing::TestParamInfo<SideCase>& testCase) { return std::string(testCase.param.name); });

class ImageOnTheRight : public ZRButtonCellTest, public ::testing::WithParamInterface<SideCase> {};

// The image starts at 200 - 10 - 16 = 174, and the title keeps the plain cell's size but ends 3
// points before the image, at 171 minus its width; only its horizontal position is moved.
TEST_P(ImageOnTheRight, ImageAtTheRightInsetAndTitleBeforeIt) {
    setDirection(GetParam().direction);
    auto button = zrButton(GetParam().position, NSTextAlignmentRight, false);
    Ref<ZRButtonCell> cell = cellOf(button);
    const NSRect title = plainButton(GetParam().position, NSTextAlignmentRight, false)->cell()->titleRectForBounds(kBounds);
    EXPECT_DOUBLE_EQ(cell->imageRectForBounds(kBounds).origin.x, kBounds.size.width - kMargin - kImageSize.width);
    const NSRect shown = cell->titleRectForBounds(kBounds);
    EXPECT_DOUBLE_EQ(shown.origin.x, kBounds.size.width - kMargin - kImageSize.width - kSpace - title.size.width);
    EXPECT_EQ(shown.size, title.size);
    EXPECT_DOUBLE_EQ(shown.origin.y, title.origin.y) << "the vertical position is the inherited one";
}

// Rows that put the image on the right: an explicit right, trailing in left-to-right and leading
// in right-to-left.
INSTANTIATE_TEST_SUITE_P(Table, ImageOnTheRight,
                         ::testing::Values(SideCase{"right", NSImageRight, NSUserInterfaceLayoutDirectionLeftToRight},
                                           SideCase{"trailing", NSImageTrailing,
                                                    NSUserInterfaceLayoutDirectionLeftToRight},
                                           SideCase{"leadingInRightToLeft", NSImageLeading,
                                                    NSUserInterfaceLayoutDirectionRightToLeft}),
                         [](const ::testing::TestParamInfo<SideCase>& testCase) { return std::string(testCase.param.name); });

// With centre alignment and hugging, image, space and title form one block of contentSize width
// centred on x = 100, spanning 100 - w/2 to 100 + w/2; the image opens or closes the block
// according to its position.
TEST_F(ZRButtonCellTest, CentredAndHuggingImageAndTitleFormOneCentredBlock) {
    for (NSCellImagePosition position : {NSImageLeft, NSImageRight}) {
        auto button = zrButton(position, NSTextAlignmentCenter, true);
        Ref<ZRButtonCell> cell = cellOf(button);
        const NSRect image = cell->imageRectForBounds(kBounds);
        const NSRect title = cell->titleRectForBounds(kBounds);
        const double blockLeft = kBounds.size.width / 2 - cell->contentSize().width / 2;
        const double blockRight = kBounds.size.width / 2 + cell->contentSize().width / 2;
        if (position == NSImageLeft) {
            EXPECT_DOUBLE_EQ(image.origin.x, blockLeft) << "the image first";
            EXPECT_DOUBLE_EQ(title.origin.x, CGRectGetMaxX(image) + kSpace);
        } else {
            EXPECT_DOUBLE_EQ(title.origin.x, blockLeft);
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(image), blockRight) << "the image last";
        }
    }
}

// Without hugging there is no centred block. The title sits just past an image-sized slot measured
// from the left edge: 16 + 3 = 19 with the image on the left, and 0 with the image on the right.
TEST_F(ZRButtonCellTest, CentredWithoutHuggingPinsTheTitleNextToTheImageSize) {
    EXPECT_DOUBLE_EQ(cellOf(zrButton(NSImageLeft, NSTextAlignmentCenter, false))->titleRectForBounds(kBounds).origin.x,
                     kImageSize.width + kSpace);
    EXPECT_DOUBLE_EQ(cellOf(zrButton(NSImageRight, NSTextAlignmentCenter, false))->titleRectForBounds(kBounds).origin.x,
                     0);
}

// With the system version overridden to 10.11, the title lands at the non-hugging 19. The override
// is cleared before the expectation so it cannot reach other tests.
TEST_F(ZRButtonCellTest, HuggingNeedsASystemThatHasIt) {
    NSProcessInfo::processInfo()->setOperatingSystemVersion(NSOperatingSystemVersion{10, 11, 0});
    const double x = cellOf(zrButton(NSImageLeft, NSTextAlignmentCenter, true))->titleRectForBounds(kBounds).origin.x;
    NSProcessInfo::processInfo()->setOperatingSystemVersion(std::nullopt);
    EXPECT_DOUBLE_EQ(x, kImageSize.width + kSpace);
}

// Row of the stacked table: an image above or below the title, with and without hugging.
struct StackCase {
    const char* name;
    NSCellImagePosition position;
    bool hugs;
};

class StackedImage : public ZRButtonCellTest, public ::testing::WithParamInterface<StackCase> {};

// Stacked images put the space into the height, not the width: height grows by 3 plus twice the
// vertical margin of 4, width only by 2 × 10. The block of contentSize height is centred on y =
// 20, and y grows downward, since the image above starts at the block's top.
TEST_P(StackedImage, SpaceGoesIntoTheHeightAndTheBlockIsCentredVertically) {
    const StackCase& c = GetParam();
    auto button = zrButton(c.position, NSTextAlignmentCenter, c.hugs);
    Ref<ZRButtonCell> cell = cellOf(button);
    cell->setVerticalMargin(4);
    const NSSize inherited = plainButton(c.position, NSTextAlignmentCenter, c.hugs)->cell()->cellSize();
    EXPECT_EQ(cell->cellSize(), NSMakeSize(inherited.width + 2 * kMargin, inherited.height + kSpace + 8));
    const double ch = cell->contentSize().height;
    const double top = kBounds.size.height / 2 - ch / 2;
    const NSRect image = cell->imageRectForBounds(kBounds);
    const NSRect title = cell->titleRectForBounds(kBounds);
    // In all four rows the image is centred horizontally at 100 - 8 = 92.
    EXPECT_DOUBLE_EQ(image.origin.x, kBounds.size.width / 2 - kImageSize.width / 2);
    if (c.position == NSImageAbove) {
        EXPECT_DOUBLE_EQ(image.origin.y, top);
        // Without hugging, the title is offset from the bounds' top by image height and space, 16
        // + 3 = 19, rather than from the block.
        EXPECT_DOUBLE_EQ(title.origin.y, c.hugs ? top + kImageSize.height + kSpace : kImageSize.height + kSpace);
    } else {
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(image), top + ch);
        // Without hugging, the title of a below image starts 3 points above the bounds, at -3.
        EXPECT_DOUBLE_EQ(title.origin.y, c.hugs ? top : -kSpace);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StackedImage,
                         ::testing::Values(StackCase{"above", NSImageAbove, false}, StackCase{"aboveHugging", NSImageAbove, true},
                                           StackCase{"below", NSImageBelow, false},
                                           StackCase{"belowHugging", NSImageBelow, true}),
                         [](const ::testing::TestParamInfo<StackCase>& testCase) { return std::string(testCase.param.name); });

// Margins overwrite only their own pair of insets. After insets (1, 2, 3, 4), a horizontal margin
// of 7 gives (1, 7, 3, 7), and a vertical margin of 5 then gives (5, 7, 5, 7).
TEST_F(ZRButtonCellTest, MarginsSetTheirInsetsOnly) {
    auto cell = make<ZRButtonCell>();
    cell->setEdgeInsets(NSEdgeInsetsMake(1, 2, 3, 4));
    cell->setHorizontalMarigin(7);
    EXPECT_EQ(cell->horizontalMarigin(), 7);
    EXPECT_EQ(cell->edgeInsets(), NSEdgeInsetsMake(1, 7, 3, 7));
    cell->setVerticalMargin(5);
    EXPECT_EQ(cell->verticalMargin(), 5);
    EXPECT_EQ(cell->edgeInsets(), NSEdgeInsetsMake(5, 7, 5, 7));
}

// The cell highlights nothing when pressed and draws no dimmed title when disabled; both are
// checked by the cell's flags and by the darkest red value in the drawn pixels.
TEST_F(ZRButtonCellTest, PressedAndDisabledButtonsLookAsUsual) {
    auto button = zrButton(NSImageLeft, NSTextAlignmentLeft, false);
    button->setFrame(NSMakeRect(20, 20, 200, 40));
    EXPECT_EQ(cellOf(button)->highlightsBy(), NSNoCellMask);
    show(button);
    // Points from the window's top-left: the button, and its title after the image.
    const NSRect area = NSMakeRect(20, 60, 200, 40);
    // The title area starts past the margin, image and space: 20 + 10 + 16 + 3 = 49.
    const NSRect titleArea = NSMakeRect(20 + kMargin + kImageSize.width + kSpace, 60, 150, 40);
    const NSRect ink = inkBounds(area);
    ASSERT_FALSE(CGRectIsEmpty(ink));
    const int darkest = darkestRed(area);
    const int darkestTitle = darkestRed(titleArea);
    // The title must draw dark, or the later equality could not show that disabling left it
    // undimmed.
    ASSERT_LT(darkestTitle, 128);

    // Highlight, then redraw. The highlight is cleared again before disabling so that each check
    // stands alone.
    button->cell()->setHighlighted(true);
    button->setNeedsDisplay(true);
    EXPECT_EQ(ink, inkBounds(area));
    EXPECT_EQ(darkest, darkestRed(area)) << "pressing changes nothing";
    button->cell()->setHighlighted(false);

    button->setEnabled(false);
    button->setNeedsDisplay(true);
    EXPECT_FALSE(cellOf(button)->_shouldDrawTextWithDisabledAppearance());
    EXPECT_EQ(darkestTitle, darkestRed(titleArea)) << "the title is not dimmed";
}

}  // namespace
