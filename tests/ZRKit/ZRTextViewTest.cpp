/*
 * Checks that ZRTextView lays out its text from its own container origin, ignoring the text
 * container inset. It also checks that containerInset is a property mapped onto the platform's
 * textContainerInset with no ivar of its own, while the container origin has one.
 */
#include <gtest/gtest.h>

#include "ZRKit/ZRTextView.h"
#include "tests/support/ControlWindowTest.h"

namespace {

class ZRTextViewTest : public ControlWindowTest {
protected:
    // Where a large black "H" is drawn by a text view over the whole window with the given inset
    // (points from the window's top-left).
    NSRect inkOf(NSTextView* view, NSSize inset) {
        // The view fills the measured 240 by 120 area, so inkBounds finds only this view's "H".
        view->setFrame(NSMakeRect(0, 0, 240, 120));
        view->setFont(NSFont::boldSystemFontOfSize(40));
        view->setTextColor(NSColor::blackColor());
        view->setString("H");
        view->setTextContainerInset(inset);
        // The view is shown only once, so repeated calls redraw it in place.
        if (!view->superview()) show(view);
        view->setNeedsDisplay(true);
        return inkBounds(NSMakeRect(0, 0, 240, 120));
    }
};

TEST_F(ZRTextViewTest, TextIsLaidOutFromTheContainerOriginWhateverTheInset) {
    auto plain = make<NSTextView>();
    const NSRect atZero = inkOf(plain, NSMakeSize(0, 0));
    ASSERT_FALSE(CGRectIsEmpty(atZero));
    // The plain view is removed so its ink does not add to the next measurement of the same area.
    plain->removeFromSuperview();

    auto view = make<ZRTextView>();
    // With an inset of 10 by 10, ZRTextView draws exactly where a plain view draws with no inset.
    // Moving the origin to (30, 20) shifts the ink by the same amount.
    EXPECT_EQ(atZero, inkOf(view, NSMakeSize(10, 10)));
    EXPECT_EQ(NSMakePoint(0, 0), view->textContainerOrigin());
    view->setContainerOrigin(NSMakePoint(30, 20));
    EXPECT_EQ(CGRectOffset(atZero, 30, 20), inkOf(view, NSMakeSize(10, 10)));
}

TEST_F(ZRTextViewTest, ContainerInsetIsThePlatformInset) {
    auto view = make<ZRTextView>();
    // Setting either inset reads back through the other, since both reach the same platform inset.
    view->setContainerInset(CGSizeMake(7, 3));
    EXPECT_EQ(CGSizeMake(7, 3), view->textContainerInset());
    view->setTextContainerInset(CGSizeMake(1, 2));
    EXPECT_EQ(CGSizeMake(1, 2), view->containerInset());
    EXPECT_TRUE(class_getProperty(ZRTextView::staticClass(), "containerInset"));
    EXPECT_FALSE(class_getInstanceVariable(ZRTextView::staticClass(), "_containerInset"));
    EXPECT_TRUE(class_getInstanceVariable(ZRTextView::staticClass(), "_containerOrigin"));
}

}  // namespace
