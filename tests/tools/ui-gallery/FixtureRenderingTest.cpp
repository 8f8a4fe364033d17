/*
 * Golden-image tests of three small view trees. Each case names a builder that fills a borderless
 * window's content view. The parameterised test draws that window on the headless backend and
 * compares the presented frame with the golden image named after the case. The case name also
 * becomes the name of the test instance.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/foundation/NSNumber.h"
#include "platform/graphics/NSColor.h"
#include "platform/quartz/CALayer.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSTextField.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/InstallerFonts.h"
#include "tests/support/GoldenImage.h"

namespace {

// A layer-backed box with a green fill, 14-point corners and a 4-point darker border.
// setWantsLayer comes first because every later setting goes to box->layer().
void addLayerWithLook(NSView* content) {
    auto box = make<NSView>(NSMakeRect(20, 20, 120, 80));
    box->setWantsLayer(true);
    box->layer()->setBackgroundColor(NSColor::colorWithRed(59 / 255.0, 186 / 255.0, 84 / 255.0, 1)->CGColor());
    box->layer()->setCornerRadius(14);
    box->layer()->setBorderWidth(4);
    box->layer()->setBorderColor(NSColor::colorWithRed(0, 140 / 255.0, 28 / 255.0, 1)->CGColor());
    content->addSubview(box);
}

void addAttributedLabel(NSView* content) {
    const NSString text("Bold red under marked");
    auto runs = make<NSMutableAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, NSFont::fontWithName("Poppins-Regular", 18)},
                                    {NSForegroundColorAttributeName, NSColor::blackColor()}});
    // Each added attribute covers the range of one word, found with rangeOfString, and overrides
    // the black 18-point regular base run only there.
    runs->addAttribute(NSFontAttributeName, NSFont::fontWithName("Poppins-SemiBold", 18), text.rangeOfString("Bold"));
    runs->addAttribute(NSForegroundColorAttributeName, NSColor::systemRedColor(), text.rangeOfString("red"));
    runs->addAttribute(NSUnderlineStyleAttributeName, NSNumber::numberWithInteger(1), text.rangeOfString("under"));
    runs->addAttribute(NSBackgroundColorAttributeName, NSColor::colorWithRed(1, 0.9, 0.4, 1), text.rangeOfString("marked"));
    auto label = make<NSTextField>(NSMakeRect(10, 14, 300, 32));
    label->setBordered(false);
    label->setBezeled(false);
    // With no border, bezel or background drawn, only the attributed text shows.
    label->setDrawsBackground(false);
    label->setAttributedStringValue(runs);
    content->addSubview(label);
}

void addButtons(NSView* content) {
    auto bordered = make<NSButton>(NSMakeRect(10, 14, 130, 32));
    bordered->setTitle("Bordered");
    bordered->setFont(NSFont::fontWithName("Poppins-Medium", 14));
    auto borderless = make<NSButton>(NSMakeRect(160, 14, 130, 32));
    borderless->setTitle("Borderless");
    borderless->setBordered(false);
    borderless->setFont(NSFont::fontWithName("Poppins-Medium", 14));
    content->addSubview(bordered);
    content->addSubview(borderless);
}

struct FixtureCase {
    const char* name;
    NSSize size;
    std::function<void(NSView*)> build;
};

// Joins the headless application fixture with gtest parameters of type FixtureCase.
class FixtureRendering : public HeadlessApplicationTest, public ::testing::WithParamInterface<FixtureCase> {};

// Each small view tree, in a borderless window of its size, draws as its golden image.
TEST_P(FixtureRendering, DrawsAsItsGoldenImage) {
    // Registered before any builder runs, because the builders ask for their font faces by name.
    registerInstallerFonts();
    const FixtureCase& fixture = GetParam();
    Ref<NSWindow> window = makeWindow(NSRect{NSMakePoint(100, 100), fixture.size}, NSWindowStyleMaskBorderless);
    fixture.build(window->contentView());
    // Draws now, so that the host window has a presented frame to compare.
    window->displayIfNeeded();
    Ref<CGImage> frame = golden::presentedFrame(hostWindow(*backend, window));
    ASSERT_TRUE(frame) << "the window showed no frame";
    EXPECT_TRUE(golden::matchesGolden(frame, std::string("fixture-") + fixture.name));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRendering,
                         ::testing::Values(FixtureCase{"layer_look", NSMakeSize(160, 120), addLayerWithLook},
                                           FixtureCase{"attributed_text", NSMakeSize(320, 60), addAttributedLabel},
                                           FixtureCase{"buttons", NSMakeSize(300, 60), addButtons}),
                         [](const ::testing::TestParamInfo<FixtureCase>& testCase) { return testCase.param.name; });

}  // namespace
