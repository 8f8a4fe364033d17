/*
 * Tests the title colour extension on NSButton and the layer-backed ZRButton. The colour is kept
 * as a foreground colour attribute on the attributed title, and also on the alternate title in the
 * on state. It is read back from whichever title the state shows. ZRButton forwards its appearance
 * properties to its backing layer, a CAGradientLayer whose start and end points are rewritten when
 * its colours are set.
 */
#include <gtest/gtest.h>

#include "ZRKit/NSButton+TitleColor.h"
#include "ZRKit/ZRButton.h"
#include "platform/quartz/CAGradientLayer.h"
#include "platform/foundation/NSMutableAttributedString.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Foreground colour at index 0 of the text, or null when none is set there.
Ref<NSColor> colourAt(const NSAttributedString* text) {
    Ref<NSObject> value = text->attribute(NSForegroundColorAttributeName, 0, nullptr);
    return Ref<NSColor>(static_cast<NSColor*>(value.get()));
}

// Off state: the colour and the button's font are applied over the whole title, the alternate
// title gets no colour, and the plain title text is unchanged.
TEST(TitleColor, OffStateColoursTheTitleOnly) {
    auto button = make<NSButton>(NSMakeRect(0, 0, 100, 30));
    button->setTitle("Install");
    button->setAlternateTitle("Installing");
    Ref<NSColor> red = NSColor::systemRedColor();
    TitleColor::setTitleColor(button, red);
    EXPECT_EQ(TitleColor::titleColor(button), red);
    EXPECT_EQ(colourAt(button->attributedTitle()), red);
    EXPECT_EQ(button->attributedTitle()->attribute(NSFontAttributeName, 6, nullptr), button->font())
        << "the font goes over the whole title too";
    EXPECT_FALSE(colourAt(button->attributedAlternateTitle()));
    EXPECT_EQ(button->title(), NSString("Install"));
}

TEST(TitleColor, OnStateColoursBothTitlesAndReadsTheAlternate) {
    auto button = make<NSButton>(NSMakeRect(0, 0, 100, 30));
    button->setButtonType(NSButtonTypeToggle);
    button->setTitle("Off");
    button->setAlternateTitle("On");
    button->setState(NSControlStateValueOn);
    Ref<NSColor> red = NSColor::systemRedColor();
    // Sent by selector to show the setter is reachable through the runtime as setTitleColor:.
    objc::send<void>(button.get(), sel_registerName("setTitleColor:"), static_cast<NSColor*>(red.get()));
    EXPECT_EQ(colourAt(button->attributedTitle()), red);
    EXPECT_EQ(colourAt(button->attributedAlternateTitle()), red);

    // The colour read follows the state: the alternate title while on.
    auto blue = NSColor::colorWithRed(0, 0, 1, 1);
    // Recolouring only the alternate title tells the two reads apart: blue while on, then red,
    // read from the title, once off.
    auto alternate = button->attributedAlternateTitle()->mutableCopy();
    alternate->addAttribute(NSForegroundColorAttributeName, blue, NSMakeRange(0, alternate->length()));
    button->setAttributedAlternateTitle(alternate);
    EXPECT_EQ(TitleColor::titleColor(button), blue);
    button->setState(NSControlStateValueOff);
    EXPECT_EQ(objc::send<Ref<NSColor>>(button.get(), sel_registerName("titleColor")), red);
}

// With no characters there is no index 0 to carry the attribute, so the getter answers null.
TEST(TitleColor, AnEmptyTitleHasNoColour) {
    auto button = make<NSButton>(NSMakeRect(0, 0, 100, 30));
    button->setTitle("");
    TitleColor::setTitleColor(button, NSColor::systemRedColor());
    EXPECT_FALSE(TitleColor::titleColor(button));
}

class ZRButtonTest : public ControlWindowTest {};

// Each setter writes straight to the layer, colours as their CGColor, and the background getter
// reads back the colour that was set.
TEST_F(ZRButtonTest, PropertiesGoStraightToTheBackingLayer) {
    auto button = make<ZRButton>(NSMakeRect(10, 10, 120, 40));
    ASSERT_TRUE(button->wantsLayer());
    CALayer* layer = button->layer();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->needsDisplayOnBoundsChange());
    button->setBackgroundColor(NSColor::systemRedColor());
    button->setCornerRadius(6);
    button->setBorderWidth(2);
    button->setBorderColor(NSColor::blackColor());
    EXPECT_EQ(layer->backgroundColor(), NSColor::systemRedColor()->CGColor());
    EXPECT_EQ(layer->cornerRadius(), 6);
    EXPECT_EQ(layer->borderWidth(), 2);
    EXPECT_EQ(layer->borderColor(), NSColor::blackColor()->CGColor());
    EXPECT_EQ(button->backgroundColor(), NSColor::systemRedColor());

    button->setBordered(false);
    button->setTitle("");
    button->setBackgroundColor(NSColor::colorWithRed(1, 0, 0, 1));
    show(button);
    // With border and title removed, a pixel inside the shown button takes the layer's red.
    EXPECT_EQ(at(15, 120 - 30), kRed) << "the layer shows the background";
}

// A new gradient layer runs from (0, 1) to (1, 0). Setting colours resets both points to zero, so
// the gradient has no length and both ends show one colour until points are given.
TEST_F(ZRButtonTest, TheGradientTakesItsPointsWhenItsColoursAreSet) {
    auto button = make<ZRButton>(NSMakeRect(0, 0, 200, 40));
    auto* gradient = static_cast<CAGradientLayer*>(button->layer());
    ASSERT_TRUE(gradient->isKindOfClass(CAGradientLayer::staticClass()));
    EXPECT_EQ(CGPointMake(0, 1), gradient->startPoint()) << "a new layer runs along the diagonal";
    EXPECT_EQ(CGPointMake(1, 0), gradient->endPoint());

    button->setBordered(false);
    button->setTitle("");
    button->setGradientColors({NSColor::colorWithRed(1, 0, 0, 1), NSColor::colorWithRed(0, 0, 1, 1)});
    EXPECT_EQ(2u, gradient->colors().size());
    EXPECT_EQ(CGPointZero, gradient->startPoint()) << "points never set replace the diagonal";
    EXPECT_EQ(CGPointZero, gradient->endPoint());
    show(button);
    EXPECT_EQ(at(5, 100), at(195, 100)) << "a gradient of no length shows one colour";

    button->setStartPoint(CGPointMake(0, 0.5));
    button->setEndPoint(CGPointMake(1, 0.5));
    // Redraws the window so the new points show in the pixels read.
    window->display();
    EXPECT_GT(at(5, 100).r, 200) << "red on the left";
    EXPECT_GT(at(195, 100).b, 200) << "blue on the right";
    EXPECT_EQ(CGPointMake(1, 0.5), button->endPoint());
}

// A button made from its class name alone, without make<ZRButton>, still gets a layer.
TEST_F(ZRButtonTest, ButtonsMadeByClassNameAreLayerBacked) {
    Ref<NSObject> made = objc_createInstance(objc_getClass("ZRButton"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(static_cast<ZRButton*>(made.get())->layer());
}

}  // namespace
