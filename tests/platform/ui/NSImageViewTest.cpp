/*
 * Tests NSImageView: a subclass that sends its action on mouse up, the rect imageRectForBounds
 * gives for each scaling and alignment, drawing into a window, and the imageViewWithImage factory.
 * The Scaling suite runs one check for each ScaleCase row against a 100 × 50 view, comparing the
 * placed rect and the intrinsic size. In every row the intrinsic size equals the image's own size,
 * whatever the scaling.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/NSImageView.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Sends its action on mouse up, as a clickable image view does.
class ClickImageView : public NSImageView {
    OBJC_CLASS(ClickImageView, NSImageView)
public:
    using NSImageView::NSImageView;
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseUp, NSEvent*)
};
OBJC_CLASS_IMPLEMENTATION(ClickImageView);
// An empty override replaces the inherited mouseDown handling, so a click acts only through
// mouseUp.
void ClickImageView::mouseDownImpl(NSEvent*) {}
// Sends the stored action to the stored target. With no action set, the send returns false, as
// WithoutAnActionNothingIsSent checks.
void ClickImageView::mouseUpImpl(NSEvent*) { sendAction(action(), target().get()); }

using ImageViewTest = ControlWindowTest;

TEST_F(ImageViewTest, ASubclassSendsTheActionToItsTargetWithItselfAsSender) {
    auto view = make<ClickImageView>(NSMakeRect(10, 10, 40, 40));
    auto target = make<ActionRecorder>();
    view->setTarget(target);
    view->setAction(sel_registerName("clicked:"));
    view->setImage(solidImage(NSMakeSize(10, 10), 1, 0, 0));
    show(view);
    click(NSMakePoint(20, 20));
    ASSERT_EQ(1u, target->senders.size());
    EXPECT_EQ(view.get(), target->senders[0].get());
    // The image view is not editable by default.
    EXPECT_FALSE(view->isEditable());
}

TEST_F(ImageViewTest, WithoutAnActionNothingIsSent) {
    auto view = make<ClickImageView>(NSMakeRect(10, 10, 40, 40));
    // A new view has neither an action nor a target, so sendAction returns false.
    EXPECT_FALSE(view->sendAction(view->action(), view->target().get()));
}

// name becomes the test's suffix through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct ScaleCase {
    const char* name;
    NSImageScaling scaling;
    NSImageAlignment alignment;
    NSSize image;
    NSRect expected;  // in bounds 100 × 50
};

class Scaling : public ControlWindowTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(Scaling, PlacesTheImageByScalingAndAlignment) {
    const ScaleCase& c = GetParam();
    auto view = make<NSImageView>(NSMakeRect(0, 0, 100, 50));
    view->setImage(solidImage(c.image, 1, 0, 0));
    view->setImageScaling(c.scaling);
    view->setImageAlignment(c.alignment);
    // For example, "downShrinks" scales 200 × 50 by min(100/200, 50/50) = 0.5 to 100 × 25, centred
    // at y (50 − 25) / 2 = 12.5. "none" centres 200 wide at x −50, so the image may overhang the
    // bounds. The top-left row puts y at 0 and the bottom-right row at 40, so y grows downward
    // here.
    EXPECT_EQ(c.expected, view->imageRectForBounds(view->bounds()));
    // The intrinsic size is the image's own size, whatever the scaling.
    EXPECT_EQ(c.image, view->intrinsicContentSize());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Scaling,
    ::testing::Values(
        ScaleCase{"upOrDownGrows", NSImageScaleProportionallyUpOrDown, NSImageAlignCenter, {20, 10}, {{0, 0}, {100, 50}}},
        ScaleCase{"upOrDownShrinks", NSImageScaleProportionallyUpOrDown, NSImageAlignCenter, {50, 50}, {{25, 0}, {50, 50}}},
        ScaleCase{"downKeepsSmall", NSImageScaleProportionallyDown, NSImageAlignCenter, {20, 10}, {{40, 20}, {20, 10}}},
        ScaleCase{"downShrinks", NSImageScaleProportionallyDown, NSImageAlignCenter, {200, 50}, {{0, 12.5}, {100, 25}}},
        ScaleCase{"none", NSImageScaleNone, NSImageAlignCenter, {200, 10}, {{-50, 20}, {200, 10}}},
        ScaleCase{"axes", NSImageScaleAxesIndependently, NSImageAlignTopLeft, {20, 20}, {{0, 0}, {100, 50}}},
        ScaleCase{"topLeft", NSImageScaleNone, NSImageAlignTopLeft, {20, 10}, {{0, 0}, {20, 10}}},
        ScaleCase{"bottomRight", NSImageScaleNone, NSImageAlignBottomRight, {20, 10}, {{80, 40}, {20, 10}}},
        ScaleCase{"right", NSImageScaleNone, NSImageAlignRight, {20, 10}, {{80, 20}, {20, 10}}}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.name); });

TEST_F(ImageViewTest, DrawsTheImageScaledIntoItsBounds) {
    // Window pixels x 20…120, y 20…70 (from the top); the image fills x 45…95.
    auto view = make<NSImageView>(NSMakeRect(20, 50, 100, 50));
    // The 10 × 10 image is drawn at 50 × 50, centred in the 100 × 50 view: view x 25…75, window x
    // 45…95.
    view->setImage(solidImage(NSMakeSize(10, 10), 1, 0, 0));
    show(view);
    // Two points inside the image, and after them two points in the view but outside the image, at
    // window x 30 and 110.
    EXPECT_EQ(kRed, at(50, 25));
    EXPECT_EQ(kRed, at(90, 65));
    EXPECT_EQ(kWhite, at(30, 45));
    EXPECT_EQ(kWhite, at(110, 45));
}

TEST_F(ImageViewTest, AFactoryViewHasTheImagesSize) {
    Ref<NSImage> image = solidImage(NSMakeSize(24, 12), 0, 0, 1);
    Ref<NSImageView> view = NSImageView::imageViewWithImage(image);
    // The factory sizes the frame to the image.
    EXPECT_EQ(NSMakeSize(24, 12), view->frame().size);
    EXPECT_EQ(image.get(), view->image().get());
    // A view with no image has no intrinsic size on either axis.
    EXPECT_EQ(NSMakeSize(NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric), make<NSImageView>()->intrinsicContentSize());
}

}  // namespace
