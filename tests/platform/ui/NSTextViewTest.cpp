/*
 * Tests where a text view draws its text and what it stores. The container origin follows the
 * inset, the drawn ink moves with that origin, and a subclass that overrides the origin wins over
 * the inset. showText fills the 240 × 120 window with a bold 40-point black "H", so ink bounds can
 * be compared from one view to the next. String, font and colour set on the view are read back
 * from its text storage.
 */
#include <gtest/gtest.h>

#include "platform/ui/NSTextView.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Lays its text out from a point of its own, whatever the inset.
class OriginTextView : public NSTextView {
    OBJC_CLASS(OriginTextView, NSTextView)
public:
    using NSTextView::NSTextView;
    OBJC_OVERRIDE(NSPoint, textContainerOrigin)
    NSPoint origin;
};
OBJC_CLASS_IMPLEMENTATION(OriginTextView);
// Returns the stored point and ignores textContainerInset completely.
NSPoint OriginTextView::textContainerOriginImpl() { return origin; }

class TextViewTest : public ControlWindowTest {
protected:
    // A text view over the whole window showing a large black "H".
    template <class View>
    Ref<View> showText(NSSize inset) {
        auto view = make<View>(NSMakeRect(0, 0, 240, 120));
        view->setFont(NSFont::boldSystemFontOfSize(40));
        view->setTextColor(NSColor::blackColor());
        view->setString("H");
        view->setTextContainerInset(inset);
        show(view);
        return view;
    }
};

TEST_F(TextViewTest, TheContainerOriginFollowsTheInset) {
    auto view = make<NSTextView>();
    // Both the origin and the inset start at zero.
    EXPECT_EQ(NSMakePoint(0, 0), view->textContainerOrigin());
    view->setTextContainerInset(NSMakeSize(10, 6));
    EXPECT_EQ(NSMakeSize(10, 6), view->textContainerInset());
    EXPECT_EQ(NSMakePoint(10, 6), view->textContainerOrigin());
}

TEST_F(TextViewTest, TextIsDrawnFromTheContainerOrigin) {
    showText<NSTextView>(NSMakeSize(0, 0));
    const NSRect atZero = inkBounds(NSMakeRect(0, 0, 240, 120));
    ASSERT_FALSE(CGRectIsEmpty(atZero));
    // Removes the view just shown, so the next inkBounds sees only the following view.
    window->contentView()->subviews().back()->removeFromSuperview();

    showText<NSTextView>(NSMakeSize(30, 20));
    const NSRect inset = inkBounds(NSMakeRect(0, 0, 240, 120));
    // An inset of (30, 20) moves the ink by exactly (30, 20).
    EXPECT_EQ(CGRectOffset(atZero, 30, 20), inset);
    window->contentView()->subviews().back()->removeFromSuperview();

    auto overridden = showText<OriginTextView>(NSMakeSize(30, 20));
    // The field is set after show, so the view is marked for redisplay before its ink is read
    // again.
    overridden->origin = NSMakePoint(0, 0);
    overridden->setNeedsDisplay(true);
    EXPECT_EQ(atZero, inkBounds(NSMakeRect(0, 0, 240, 120))) << "an overridden origin wins over the inset";
}

TEST_F(TextViewTest, StringFontAndColourGoIntoTheTextStorage) {
    auto view = make<NSTextView>();
    Ref<NSFont> font = NSFont::systemFontOfSize(18);
    view->setFont(font);
    view->setString("Velmo");
    EXPECT_EQ(NSString("Velmo"), view->string());
    // The font covers the text set after it; index 2 is the middle of "Velmo".
    EXPECT_EQ(font.get(), view->textStorage()->attribute(NSFontAttributeName, 2, nullptr).get());
    Ref<NSColor> red = NSColor::colorWithRed(1, 0, 0, 1);
    view->setTextColor(red);
    // Setting the colour after the string still reaches the stored text, at its last index 4.
    EXPECT_EQ(red.get(), view->textStorage()->attribute(NSForegroundColorAttributeName, 4, nullptr).get());
    EXPECT_FALSE(view->isEditable());
    // The view starts read-only and uses flipped coordinates, with y growing downward.
    EXPECT_TRUE(view->isFlipped());
}

}  // namespace
