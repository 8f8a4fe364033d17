/*
 * Tests how views and layers reach the screen in a headless application, read back as pixels from
 * the backend's host window. Rendering opens a borderless 200 × 100 white window and presents one
 * frame before each test. at() reads a pixel in points from the top-left and undoes premultiplied
 * alpha, and presents() counts frames handed to the host. CountingView paints its top quarter blue
 * in its own coordinates and counts its draws, which lets the tests check flipping, redraw
 * scheduling and frame pacing. Table tests cover layer geometry, layer contents gravity and view
 * snapshots at scales 1 and 2.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSKeyValueCoding.h"
#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSGraphicsContext.h"
#include "platform/quartz/CARenderer.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/RGBA.h"

namespace {

// Counts its drawings and fills its bounds' left half; remembers how it was drawn.
class CountingView : public NSView {
    OBJC_CLASS(CountingView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, drawRect, NSRect)
    OBJC_OVERRIDE(bool, isFlipped)
    int draws = 0;
    bool flipped = false;
    bool contextWasFlipped = false;
};
OBJC_CLASS_IMPLEMENTATION(CountingView);
// Paints the top quarter of the bounds blue. Where that quarter lies depends on whether the view
// is flipped, so correct placement on screen shows the context matched the view.
void CountingView::drawRectImpl(NSRect) {
    ++draws;
    Ref<NSGraphicsContext> context = NSGraphicsContext::currentContext();
    ASSERT_TRUE(context);
    contextWasFlipped = context->isFlipped();
    // The top quarter of the bounds in the view's own coordinates.
    const NSRect b = bounds();
    // When flipped, y grows downward and the top quarter starts at 0. Otherwise it starts at three
    // quarters of the height, e.g. y 75…100 for a 100-point view.
    const NSRect top = flipped ? NSMakeRect(0, 0, b.size.width, b.size.height / 4)
                               : NSMakeRect(0, b.size.height * 3 / 4, b.size.width, b.size.height / 4);
    CGContextSetRGBFillColor(context->CGContext(), 0, 0, 1, 1);
    CGContextFillRect(context->CGContext(), top);
}
bool CountingView::isFlippedImpl() { return flipped; }

class Rendering : public HeadlessApplicationTest {
protected:
    // Each test starts with a white 200 × 100 borderless window already presented once. Counts
    // taken after this exclude the window's first frame.
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        window = makeWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskBorderless);
        window->setBackgroundColor(NSColor::whiteColor());
        nextFrame();
    }
    // The pixel at (x, y) of the window in points from its top-left corner (scale 1).
    RGBA at(int x, int y) {
        // The host pixel is premultiplied ARGB with alpha in the top byte.
        const std::uint32_t argb = hostPixel(*backend, window, x, y);
        const int a = static_cast<int>(argb >> 24);
        auto straight = [a](std::uint32_t premultiplied) {
            // Divides each channel by alpha to undo the premultiplication. For example, alpha 128
            // with a stored 64 gives 64 × 255 / 128 = 127. Alpha 0 yields 0 and avoids dividing by
            // zero.
            return a == 0 ? 0 : static_cast<int>((premultiplied & 0xff) * 255 / static_cast<std::uint32_t>(a));
        };
        return RGBA{straight(argb >> 16), straight(argb >> 8), straight(argb), a};
    }
    // Counts frames the host window has been given, which tells a drawn frame from an idle one.
    int presents() { return hostWindow(*backend, window)->presentCount; }
    Ref<NSWindow> window;
};

TEST_F(Rendering, ALayerBackedViewShowsItsBackgroundCornersAndBorder) {
    auto view = make<NSView>(NSMakeRect(20, 20, 100, 60));
    view->setWantsLayer(true);
    view->layer()->setBackgroundColor(CGColorCreateSRGB(0, 1, 0, 1));
    view->layer()->setCornerRadius(20);
    view->layer()->setBorderWidth(4);
    view->layer()->setBorderColor(CGColorCreateSRGB(1, 0, 0, 1));
    window->contentView()->addSubview(view);
    nextFrame();

    // The view spans x 20…120 and, from the top, y 20…80.
    EXPECT_EQ((RGBA{0, 255, 0, 255}), at(70, 50)) << "background inside";
    // The 4-point border covers the pixel one point inside the top and left edges.
    EXPECT_EQ((RGBA{255, 0, 0, 255}), at(70, 21)) << "border along the top edge";
    EXPECT_EQ((RGBA{255, 0, 0, 255}), at(21, 50)) << "border along the left edge";
    // A point one point into the view's corner lies outside the 20-point radius, so the white
    // window shows through.
    EXPECT_EQ((RGBA{255, 255, 255, 255}), at(21, 21)) << "the rounded corner leaves the window behind";
    EXPECT_EQ((RGBA{255, 255, 255, 255}), at(150, 50)) << "outside the view";
}

TEST_F(Rendering, OpacityFadesTheLayerAndHiddenViewsDrawNothing) {
    auto view = make<NSView>(NSMakeRect(0, 0, 100, 100));
    view->setWantsLayer(true);
    view->layer()->setBackgroundColor(CGColorCreateSRGB(0, 0, 0, 1));
    view->layer()->setOpacity(0.5);
    window->contentView()->addSubview(view);
    nextFrame();
    const RGBA half = at(50, 50);
    // Black at half opacity over white gives red of about 255 × 0.5 ≈ 128, while the pixel stays
    // fully opaque.
    EXPECT_NEAR(128, half.r, 2);
    EXPECT_EQ(255, half.a);
    view->setHidden(true);
    nextFrame();
    EXPECT_EQ((RGBA{255, 255, 255, 255}), at(50, 50));
}

TEST_F(Rendering, DrawRectDrawsInTheViewsOwnCoordinates) {
    // The same view is tried unflipped and flipped; each is removed before the next one is added.
    for (bool flipped : {false, true}) {
        auto view = make<CountingView>(NSMakeRect(0, 0, 100, 100));
        view->flipped = flipped;
        window->contentView()->addSubview(view);
        nextFrame();
        EXPECT_EQ(flipped, view->contextWasFlipped);
        // Window row 5 from the top must be blue either way, so drawRect's coordinates match the
        // view's own flipping.
        EXPECT_EQ((RGBA{0, 0, 255, 255}), at(50, 5)) << "the view's top quarter is at the window's top, flipped " << flipped;
        EXPECT_EQ((RGBA{255, 255, 255, 255}), at(50, 95)) << "flipped " << flipped;
        view->removeFromSuperview();
    }
}

TEST_F(Rendering, NeedsDisplayMakesOneFrameAndAnIdleLoopNone) {
    auto view = make<CountingView>(NSMakeRect(0, 0, 50, 50));
    window->contentView()->addSubview(view);
    nextFrame();
    const int drawsBefore = view->draws;
    const int presentsBefore = presents();
    view->setNeedsDisplay(true);
    view->setNeedsDisplay(true);
    // Three requests before the frame still make only one draw and one present.
    view->setNeedsDisplayInRect(NSMakeRect(0, 0, 5, 5));
    EXPECT_TRUE(view->needsDisplay());
    EXPECT_TRUE(window->viewsNeedDisplay());
    nextFrame();
    EXPECT_EQ(drawsBefore + 1, view->draws);
    EXPECT_EQ(presentsBefore + 1, presents());
    EXPECT_FALSE(view->needsDisplay());

    // With nothing marked for display, a later frame presents nothing.
    clock->advance(10.0);
    nextFrame();
    EXPECT_EQ(presentsBefore + 1, presents()) << "nothing changed: nothing is drawn";

    view->setNeedsDisplay(true);
    // displayIfNeeded draws right away and clears the flag, so the next frame still presents the
    // result but draws nothing more.
    view->displayIfNeeded();
    EXPECT_EQ(drawsBefore + 2, view->draws) << "displayIfNeeded draws at once";
    nextFrame();
    EXPECT_EQ(presentsBefore + 2, presents()) << "and the scheduled frame has nothing left to do";
}

TEST_F(Rendering, AStreamOfChangesMakesAtMostOneFramePerInterval) {
    auto view = make<CountingView>(NSMakeRect(0, 0, 50, 50));
    window->contentView()->addSubview(view);
    nextFrame();
    const int before = presents();
    // The shortest spacing allowed between two presented frames.
    const double interval = NSWindow::animationFrameInterval;
    // As a download reports every block: far more changes than frames. The last frame was just
    // presented, so the first of these waits for the end of the interval.
    for (int change = 0; change < 9; ++change) {
        view->setNeedsDisplay(true);
        clock->advance(interval / 10);
        drain();
    }
    EXPECT_EQ(before, presents()) << "nine changes within the interval after a frame";
    EXPECT_TRUE(view->needsDisplay());
    // The tenth step reaches the full interval, so the pending change is drawn in one frame.
    clock->advance(interval / 10);
    drain();
    EXPECT_EQ(before + 1, presents()) << "one frame for all of them at the interval's end";
    EXPECT_FALSE(view->needsDisplay());

    // After a quiet while a change is drawn on the next turn of the loop.
    clock->advance(interval * 3);
    view->setNeedsDisplay(true);
    drain();
    // More than an interval has passed since the last frame, so the change is presented on the
    // next drain with no wait.
    EXPECT_EQ(before + 2, presents());
}

TEST_F(Rendering, LayerChangesRedrawTheWindow) {
    auto view = make<NSView>(NSMakeRect(0, 0, 100, 100));
    view->setWantsLayer(true);
    window->contentView()->addSubview(view);
    nextFrame();
    const int before = presents();
    view->layer()->setBackgroundColor(CGColorCreateSRGB(1, 0, 0, 1));
    auto sublayer = CALayer::layer();
    sublayer->setFrame(CGRectMake(0, 0, 10, 10));
    sublayer->setBackgroundColor(CGColorCreateSRGB(0, 0, 1, 1));
    view->layer()->addSublayer(sublayer);
    nextFrame();
    EXPECT_EQ(before + 1, presents());
    EXPECT_EQ((RGBA{255, 0, 0, 255}), at(50, 50));
    // Window row 95 from the top is near the bottom, so a sublayer frame at (0, 0) sits at the
    // layer's bottom-left.
    EXPECT_EQ((RGBA{0, 0, 255, 255}), at(5, 95)) << "the sublayer sits at the layer's bottom-left";
}

// ---- the layer model ------------------------------------------------------------------------------

struct GeometryCase {
    // One geometry row: the anchor point, the frame set, and the position that frame must produce.
    const char* name;
    CGPoint anchor;
    CGRect frame;
    CGPoint position;
};

class LayerGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Setting a frame derives the position from the anchor and makes bounds the frame's size at origin
// zero; reading the frame back must rebuild it unchanged.
TEST_P(LayerGeometry, FrameComesFromBoundsPositionAndAnchor) {
    const GeometryCase& c = GetParam();
    auto layer = CALayer::layer();
    layer->setAnchorPoint(c.anchor);
    layer->setFrame(c.frame);
    EXPECT_EQ(c.position, layer->position());
    EXPECT_EQ(CGRectMake(0, 0, c.frame.size.width, c.frame.size.height), layer->bounds());
    EXPECT_EQ(c.frame, layer->frame());
}

// For the centre anchor, frame (10, 20, 100, 40) gives position (10 + 0.5 × 100, 20 + 0.5 × 40) =
// (60, 40). Anchor (1, 1) gives (110, 60).
INSTANTIATE_TEST_SUITE_P(Table, LayerGeometry,
                         ::testing::Values(GeometryCase{"centre", {0.5, 0.5}, {{10, 20}, {100, 40}}, {60, 40}},
                                           GeometryCase{"origin", {0, 0}, {{10, 20}, {100, 40}}, {10, 20}},
                                           GeometryCase{"topRight", {1, 1}, {{10, 20}, {100, 40}}, {110, 60}}),
                         [](const ::testing::TestParamInfo<GeometryCase>& p) { return std::string(p.param.name); });

TEST(LayerModel, DefaultsAndValuesByKey) {
    auto layer = CALayer::layer();
    EXPECT_EQ(CGPointMake(0.5, 0.5), layer->anchorPoint());
    EXPECT_EQ(1.0f, layer->opacity());
    EXPECT_EQ(1.0, layer->contentsScale());
    // A new layer has anchor (0.5, 0.5), full opacity, scale 1, resize gravity and no background
    // colour.
    EXPECT_EQ(kCAGravityResize, layer->contentsGravity());
    EXPECT_FALSE(layer->backgroundColor());
    NSSetValueForKey(layer, NSKeyValue(12.0), "cornerRadius");
    NSSetValueForKey(layer, NSKeyValue(CGRectMake(0, 0, 30, 40)), "bounds");
    EXPECT_EQ(12.0, layer->cornerRadius());
    // Values set by key reach the typed properties, and bounds read back by key holds a CGRect.
    EXPECT_EQ(CGSizeMake(30, 40), std::get<CGRect>(NSValueForKey(layer, "bounds")).size);

    auto child = CALayer::layer();
    layer->addSublayer(child);
    EXPECT_EQ(layer, child->superlayer());
    child->removeFromSuperlayer();
    // Removing the child empties the parent's sublayers and clears the child's superlayer.
    EXPECT_TRUE(layer->sublayers().empty());
    EXPECT_FALSE(child->superlayer());
}

struct GravityCase {
    const char* name;
    const NSString* gravity;
    // The rectangle CARenderer::contentsRect must return for this gravity, with y counted upward
    // from the bottom.
    CGRect expected;  // contents of 20 × 10 points in bounds of 100 × 100
};

class ContentsGravity : public ::testing::TestWithParam<GravityCase> {};

TEST_P(ContentsGravity, PlacesTheContentsInTheBounds) {
    const GravityCase& c = GetParam();
    EXPECT_EQ(c.expected, CARenderer::contentsRect(CGSizeMake(20, 10), CGRectMake(0, 0, 100, 100), *c.gravity));
}

// Aspect scales 20 × 10 by 5 to 100 × 50 and centres it at y 25; aspectFill scales by 10 to 200 ×
// 100 and centres it at x −50. Centre puts it at (40, 45). TopLeft puts it at y 90, because y
// grows upward.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentsGravity,
    ::testing::Values(GravityCase{"resize", &kCAGravityResize, {{0, 0}, {100, 100}}},
                      GravityCase{"aspect", &kCAGravityResizeAspect, {{0, 25}, {100, 50}}},
                      GravityCase{"aspectFill", &kCAGravityResizeAspectFill, {{-50, 0}, {200, 100}}},
                      GravityCase{"center", &kCAGravityCenter, {{40, 45}, {20, 10}}},
                      GravityCase{"topLeft", &kCAGravityTopLeft, {{0, 90}, {20, 10}}},
                      GravityCase{"bottomRight", &kCAGravityBottomRight, {{80, 0}, {20, 10}}}),
    [](const ::testing::TestParamInfo<GravityCase>& p) { return std::string(p.param.name); });

// A snapshot is the view's own rectangle of what its window shows, in device pixels, top row first:
// here the view's top quarter is blue and the rest shows the white window behind it.
class Snapshot : public HeadlessApplicationTest, public ::testing::WithParamInterface<double> {};

TEST_P(Snapshot, IsTheViewsRectangleOfTheShownFrame) {
    const double scale = GetParam();
    // A single 800 × 600 screen at the row's scale, so the window's backing store uses that scale.
    backend->setScreens({BackendScreen{CGRectMake(0, 0, 800, 600), CGRectMake(0, 0, 800, 600), scale}});
    Ref<NSWindow> window = makeWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskBorderless);
    window->setBackgroundColor(NSColor::whiteColor());
    auto view = make<CountingView>(NSMakeRect(20, 10, 40, 40));
    window->contentView()->addSubview(view);

    Ref<CGImage> image = golden::snapshot(view);
    ASSERT_TRUE(image);
    // The image is in device pixels: a 40-point view is 80 pixels wide at scale 2.
    EXPECT_EQ(image->width(), static_cast<std::size_t>(40 * scale));
    EXPECT_EQ(image->height(), static_cast<std::size_t>(40 * scale));
    const CGPixelRGBA blue{0, 0, 255, 255};
    const CGPixelRGBA white{255, 255, 255, 255};
    EXPECT_EQ(image->pixelAt(0, 0), blue);
    // The blue top quarter is 10 points, so rows 0…10 × scale − 1 are blue and row 10 × scale is
    // the first white one.
    EXPECT_EQ(image->pixelAt(image->width() - 1, static_cast<std::size_t>(10 * scale) - 1), blue);
    EXPECT_EQ(image->pixelAt(0, static_cast<std::size_t>(10 * scale)), white);
    EXPECT_EQ(image->pixelAt(image->width() - 1, image->height() - 1), white);

    auto detached = make<NSView>(NSMakeRect(0, 0, 10, 10));
    // A view in no window yields a null image.
    EXPECT_FALSE(golden::snapshot(detached)) << "a view in no window has no snapshot";
}

// Names the two runs x1 and x2 after their scale.
INSTANTIATE_TEST_SUITE_P(Scales, Snapshot, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& p) { return p.param == 1.0 ? "x1" : "x2"; });

}  // namespace
