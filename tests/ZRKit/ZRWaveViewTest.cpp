/*
 * Exercises ZRWaveView, which draws a sampled wave into a main shape layer and an additive one,
 * each filled down to the bottom. A wave clock advances the phase offset, and a glide clock steps
 * progress every 10 ms. The NSImageView category fills an image with a masked wave view. Tests run
 * in a headless application whose clock moves only through tick. drain serves main-queue work, and
 * points() reads path points back to compare with wavePoint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ZRKit/NSImageView+ZRWaveView.h"
#include "ZRKit/NSImageView+_ZRWaveView.h"
#include "ZRKit/ZRWaveView.h"
#include "tests/ZRKit/KitSelectors.h"
#include "tests/support/HeadlessApplicationTest.h"

// A wave whose surface is a step: its angle function answers 1 for the first half of the period.
class ZRWaveViewTestSquareWave : public ZRWaveView {
    // The override replaces the sine or cosine the view uses for each sample, so the path shows
    // the subclass's values.
    OBJC_CLASS(ZRWaveViewTestSquareWave, ZRWaveView)
public:
    using ZRWaveView::ZRWaveView;
    OBJC_OVERRIDE(double, _algorithmOf, double, bool)
};
OBJC_CLASS_IMPLEMENTATION(ZRWaveViewTestSquareWave);

double ZRWaveViewTestSquareWave::_algorithmOfImpl(double angle, bool) {
    // Angles in [0, π) of each period give 1 and the rest give −1. For example, 1.0 gives 1 and
    // 4.0 gives −1.
    return std::fmod(angle, 2 * std::numbers::pi) < std::numbers::pi ? 1 : -1;
}

namespace {

// Wave views on the main queue of a headless application whose clock moves only when told.
class WaveViewTest : public HeadlessApplicationTest {
protected:
    // Moves the clock by whole 10 ms ticks, serving each one.
    void tick(int count = 1) {
        // Every 10 ms tick is served separately, so timers due in between fire in order.
        for (int i = 0; i < count; ++i) {
            clock->advance(0.01);
            drain();
        }
    }

    std::vector<CGPoint> points(CAShapeLayer* shape) {
        std::vector<CGPoint> out;
        if (!shape->path()) return out;
        // Only the first point of each element is kept, and close elements are skipped, so each
        // move or line element gives one point.
        for (const CGPath::Element& e : shape->path()->elements()) {
            if (e.type != kCGPathElementCloseSubpath) out.push_back(e.points[0]);
        }
        return out;
    }

    Ref<ZRWaveView> wave = make<ZRWaveView>(NSMakeRect(0, 0, 100, 80));
};

// theta = 2π(x + offset) / width, computed in float. For x 25, offset 0 and width 100, theta is
// π/2, so the sine is 1.
float wavePoint(double x, double offset, double width, bool additive) {
    const float theta = static_cast<float>((2 * std::numbers::pi * x + 2 * std::numbers::pi * offset) / width);
    return additive ? std::cos(theta) : std::sin(theta);
}

// ---- the path ----

TEST_F(WaveViewTest, APathSamplesOnePeriodAtEveryPointOfTheWidthAndFillsToTheBottom) {
    struct Case {
        double progress;
        double amplitude;  // what the wave swings by, for waveHeight 2
    };
    // The wave flattens when empty or full, progress 0 or 1, and swings by waveHeight otherwise.
    const Case cases[] = {{0, 0}, {1, 0}, {0.5, 2}, {0.25, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        wave->setWaveHeight(2);
        wave->setSpeed(0.25);
        wave->setProgress(c.progress);
        // stop keeps the wave clock from moving the offset while the path is checked.
        wave->stop();
        const double offsetBefore = wave->offset();
        wave->_pathForLayer(wave->waveLayer().get(), false);
        const double offset = wave->offset();
        // Each path computation first advances the offset by speed and then samples with the new
        // offset.
        EXPECT_DOUBLE_EQ(offset, offsetBefore + 0.25) << "one speed step per computation";

        const std::vector<CGPoint> p = points(wave->waveLayer().get());
        ASSERT_EQ(p.size(), 1u + 101u + 4u) << "start, 101 wave points, four closing lines";
        EXPECT_EQ(p[0].x, 0);
        // The start point carries the wave value at x 0 but not the level, which is progress × 80.
        EXPECT_FLOAT_EQ(p[0].y, wavePoint(0, offset, 100, false) * c.amplitude) << "the start carries no level";
        const double level = c.progress * 80;
        for (int x = 0; x <= 100; ++x) {
            EXPECT_EQ(p[1 + x].x, x);
            EXPECT_NEAR(p[1 + x].y, wavePoint(x, offset, 100, false) * c.amplitude + level, 1e-5) << "x " << x;
        }
        // The closing lines go down the right edge to (100, 0), across to (0, 0), and back to the
        // start, followed by a close element.
        EXPECT_EQ(p[102], CGPointMake(100, p[101].y));
        EXPECT_EQ(p[103], CGPointMake(100, 0));
        EXPECT_EQ(p[104], CGPointMake(0, 0));
        EXPECT_EQ(p[105], p[0]);
        EXPECT_EQ(wave->waveLayer()->path()->elements().back().type, kCGPathElementCloseSubpath);
    }
}

TEST_F(WaveViewTest, ADrawComputesTheSecondWaveOneStepFurtherAsACosine) {
    wave->setWaveHeight(3);
    wave->setSpeed(0.5);
    wave->setProgress(0.5);
    wave->stop();
    const double before = wave->offset();
    wave->__drawWave();
    // A draw computes the main path and then the additive one, each advancing the offset by 0.5.
    EXPECT_DOUBLE_EQ(wave->offset(), before + 1.0) << "offset advanced twice";
    const std::vector<CGPoint> main = points(wave->waveLayer().get());
    const std::vector<CGPoint> second = points(wave->additiveWave().get());
    // The level is 0.5 × 80 = 40, and the amplitude is waveHeight 3.
    EXPECT_NEAR(main[1 + 30].y, wavePoint(30, before + 0.5, 100, false) * 3 + 40, 1e-5);
    EXPECT_NEAR(second[1 + 30].y, wavePoint(30, before + 1.0, 100, true) * 3 + 40, 1e-5);
    EXPECT_EQ(objc::send<double>(wave.get(), sel("_algorithmOf:additive:"), 0.0, true), 1.0);
    // The sine is taken in float and then widened, so it equals std::sin(1.0f) rather than the
    // double sine.
    EXPECT_EQ(wave->_algorithmOf(1.0, false), static_cast<double>(std::sin(1.0f))) << "single precision";
}

TEST_F(WaveViewTest, ASubclassAngleFunctionShapesTheSurface) {
    auto square = make<ZRWaveViewTestSquareWave>(NSMakeRect(0, 0, 100, 80));
    square->setWaveHeight(2);
    square->setProgress(0.5);
    square->stop();
    square->setOffset(0);
    square->_pathForLayer(square->waveLayer().get(), false);  // offset 0 → phase 0
    const std::vector<CGPoint> p = points(square->waveLayer().get());
    ASSERT_EQ(p.size(), 106u);
    // The level is 0.5 × 80 = 40. Samples in the first half of the period add waveHeight 2, giving
    // 42, and samples in the second half subtract it, giving 38.
    EXPECT_EQ(p[1 + 10].y, 42) << "crest";
    EXPECT_EQ(p[1 + 60].y, 38) << "trough";
}

TEST_F(WaveViewTest, AViewWithoutWidthHasOnlyTheClosingLines) {
    // With width 0 there is no sample to take. The path built by setProgress alone has only the
    // start and the closing points, none of them NaN.
    auto flat = make<ZRWaveView>(NSMakeRect(0, 0, 0, 50));
    flat->setWaveHeight(2);
    flat->setProgress(0.5);
    const std::vector<CGPoint> p = points(flat->waveLayer().get());
    ASSERT_EQ(p.size(), 1u + 4u) << "the start and the four closing lines";
    for (const CGPoint& point : p) EXPECT_FALSE(std::isnan(point.x) || std::isnan(point.y));
    EXPECT_EQ(p[0], CGPointMake(0, 0));
}

// ---- levels and clocks ----

TEST_F(WaveViewTest, ProgressIsClampedAndANumberOnly) {
    // Progress is clamped to 0…1, and yHeight is progress × 80. A NaN is ignored, so the previous
    // 0.3 stays.
    const std::pair<double, double> cases[] = {{1.5, 1}, {-0.2, 0}, {0.3, 0.3}};
    for (auto [given, kept] : cases) {
        wave->setProgress(given);
        EXPECT_EQ(wave->progress(), kept) << given;
        EXPECT_DOUBLE_EQ(wave->yHeight(), kept * 80);
    }
    wave->setProgress(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(wave->progress(), 0.3) << "not a number: the level stays";
}

// Setting a level starts the wave clock, and a second start keeps the same timer. Its first tick
// is served at once on drain. Each tick computes both waves, so speed 1 adds 2 per tick.
TEST_F(WaveViewTest, ALevelStartsTheWaveClockAndStopFreezesIt) {
    wave->setSpeed(1);
    EXPECT_FALSE(wave->isAnimating());
    EXPECT_FALSE(wave->timer());
    wave->setProgress(0.5);
    EXPECT_TRUE(objc::send<bool>(wave.get(), sel("isAnimating")));
    Ref<DispatchSourceTimer> clockSource = wave->timer();
    ASSERT_TRUE(clockSource);
    wave->start();
    EXPECT_EQ(wave->timer(), clockSource) << "a second start keeps the one clock";

    drain();  // the first tick, at once
    const double before = wave->offset();
    tick(3);
    EXPECT_DOUBLE_EQ(wave->offset(), before + 3 * 2) << "two computations per 10 ms tick";

    wave->stop();
    EXPECT_FALSE(wave->isAnimating());
    EXPECT_FALSE(wave->timer());
    const double frozen = wave->offset();
    tick(5);
    EXPECT_EQ(wave->offset(), frozen);
}

TEST_F(WaveViewTest, AGlideStepsEvery10MsToItsTarget) {
    // A glide of 1 s gives 100 steps of 10 ms and a step size of 0.5 / 100 = 0.005. The clock
    // counter starts at the step size.
    wave->setProgress(0.5, 1.0);
    EXPECT_EQ(wave->progressDuration(), 100);
    EXPECT_DOUBLE_EQ(wave->clock(), 0.005) << "the counter starts at the step size";
    ASSERT_TRUE(wave->progressTimer());
    drain();  // the first step, at once
    EXPECT_NEAR(wave->progress(), 0.005, 1e-12);
    // The first step ran on drain, so 49 more ticks make 50 steps, and 50 after that make 100. The
    // 101st tick stops the glide and resets the counter to 0.
    tick(49);
    EXPECT_NEAR(wave->progress(), 0.25, 1e-9) << "50 steps of 0.005";
    tick(50);
    EXPECT_NEAR(wave->progress(), 0.5, 1e-9) << "100 steps";
    EXPECT_TRUE(wave->progressTimer()) << "the next tick ends it";
    tick();
    EXPECT_FALSE(wave->progressTimer());
    EXPECT_EQ(wave->clock(), 0);
    tick(10);
    EXPECT_NEAR(wave->progress(), 0.5, 1e-9);
    EXPECT_TRUE(wave->isAnimating()) << "every applied step restarts the wave clock";
}

TEST_F(WaveViewTest, APlainLevelDuringAGlideOnlyEndsIt) {
    // Step size 0.01: one step on drain and nine on ticks give 0.1. A plain level during the glide
    // only cancels it, and the value passed is dropped.
    wave->setProgress(1.0, 1.0);
    drain();
    tick(9);
    const double reached = wave->progress();
    EXPECT_NEAR(reached, 0.1, 1e-9);
    wave->setProgress(0.9);
    EXPECT_FALSE(wave->progressTimer());
    EXPECT_EQ(wave->progress(), reached) << "the value passed is dropped";
    tick(10);
    EXPECT_EQ(wave->progress(), reached) << "the glide has ended";
    wave->setProgress(0.9);
    EXPECT_EQ(wave->progress(), 0.9) << "a second call applies";
}

TEST_F(WaveViewTest, AGlideDuringAGlideCancelsItAndStartsNothing) {
    wave->setProgress(1.0, 1.0);
    drain();
    tick(4);
    const double reached = wave->progress();
    // Sent through the runtime selector. A new glide during a running one cancels it and starts no
    // new glide.
    objc::send<void>(wave.get(), sel("setProgress:duration:"), 0.0, 0.5);
    EXPECT_FALSE(wave->progressTimer());
    tick(20);
    EXPECT_EQ(wave->progress(), reached);
}

TEST_F(WaveViewTest, AGlideOfNoTimeJumpsToItsTargetAndLeavesNoClock) {
    // Zero, negative, infinite and NaN durations each set the target at once and start no glide.
    // The targets run 0.2, 0.4, 0.6 and 0.8.
    const double durations[] = {0, -1, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
    double target = 0.2;
    for (double d : durations) {
        SCOPED_TRACE("duration " + std::to_string(d));
        wave->setProgress(target, d);
        EXPECT_FALSE(wave->progressTimer());
        EXPECT_EQ(wave->progress(), target);
        EXPECT_FALSE(std::isnan(wave->clock()) || std::isnan(wave->progressDuration()));
        tick(3);
        EXPECT_EQ(wave->progress(), target);
        target += 0.2;
    }

    // During a glide such a call only cancels it, and leaves no count that is not a number.
    wave->setProgress(0.1, 1.0);
    // A zero-time call during a glide cancels it and leaves both the counter and the duration at
    // 0.
    wave->setProgress(0.5, 0.0);
    EXPECT_FALSE(wave->progressTimer());
    EXPECT_EQ(wave->clock(), 0);
    EXPECT_EQ(wave->progressDuration(), 0);

    // A target that is not a number starts nothing.
    wave->setProgress(std::numeric_limits<double>::quiet_NaN(), 1.0);
    EXPECT_FALSE(wave->progressTimer());
    EXPECT_FALSE(std::isnan(wave->progress()));
}

// Both clocks reach the view weakly, so it is freed when its last reference ends. Later ticks find
// no view.
TEST_F(WaveViewTest, TheClocksLetAReleasedViewGo) {
    Weak<ZRWaveView> probe;
    {
        auto loose = make<ZRWaveView>(NSMakeRect(0, 0, 50, 50));
        probe = loose;
        loose->setProgress(0.2, 1.0);
        loose->start();
        drain();
    }
    EXPECT_FALSE(probe.lock()) << "neither clock keeps the view alive";
    tick(5);  // pending ticks of the dead view's clocks do nothing
}

// ---- looks ----

TEST_F(WaveViewTest, TheSecondWaveShowsOnlyWhenAdditive) {
    // The additive layer is the second sublayer, above the main one, and is shown only while
    // additive is on.
    wave->setAdditive(true);
    EXPECT_FALSE(wave->additiveWave()->isHidden());
    EXPECT_TRUE(wave->layer()->sublayers()[1].get() == wave->additiveWave().get()) << "above the main wave";
    wave->setAdditive(false);
    EXPECT_TRUE(wave->additiveWave()->isHidden());
}

TEST_F(WaveViewTest, ColoursFillTheirWaveAndANilMainColourIsRed) {
    // Before any colour is set, the main layer keeps the shape layer's default opaque black. A nil
    // main colour reads back as nil but fills red, while a nil additive colour leaves no fill.
    Ref<CGColor> unset = wave->waveLayer()->fillColor();
    ASSERT_TRUE(unset);
    EXPECT_EQ(unset->alpha(), 1);
    EXPECT_EQ(unset->red() + unset->green() + unset->blue(), 0) << "the shape layer's opaque black";

    Ref<NSColor> blue = NSColor::colorWithRed(0, 0, 1, 1);
    Ref<NSColor> green = NSColor::colorWithRed(0, 1, 0, 1);
    wave->setWaveColor(blue);
    EXPECT_EQ(wave->waveLayer()->fillColor(), blue->CGColor());
    wave->setWaveColor(nullptr);
    EXPECT_FALSE(wave->waveColor());
    EXPECT_EQ(wave->waveLayer()->fillColor(), NSColor::systemRedColor()->CGColor());

    wave->setAdditiveColor(green);
    EXPECT_EQ(wave->additiveWave()->fillColor(), green->CGColor());
    wave->setAdditiveColor(nullptr);
    EXPECT_FALSE(wave->additiveWave()->fillColor()) << "no fill";
}

TEST_F(WaveViewTest, ResizingResizesBothWavesAndKeepsTheLevel) {
    // Both layers take the new size. The level is recomputed as 0.25 × 40 = 10, and the path
    // samples 201 points for width 200.
    wave->setProgress(0.25);
    wave->setFrame(NSMakeRect(0, 0, 200, 40));
    EXPECT_EQ(wave->waveLayer()->frame(), CGRectMake(0, 0, 200, 40));
    EXPECT_EQ(wave->additiveWave()->frame(), CGRectMake(0, 0, 200, 40));
    EXPECT_EQ(wave->yHeight(), 10);
    EXPECT_EQ(points(wave->waveLayer().get()).size(), 1u + 201u + 4u);
}

TEST_F(WaveViewTest, MadeByClassNameItIsSizedByItsInitialiser) {
    // Made by class name without any initialiser. A level set before initWithFrame survives it, so
    // yHeight is 0.5 × 40 = 20, and the view ends with exactly two wave sublayers.
    Ref<NSObject> made = objc_createInstance(objc_getClass("ZRWaveView"));
    auto* byName = dynamic_cast<ZRWaveView*>(made.get());
    ASSERT_TRUE(byName);
    byName->setProgress(0.5);
    byName->initWithFrame(NSMakeRect(0, 0, 60, 40));
    ASSERT_TRUE(byName->waveLayer() && byName->additiveWave());
    EXPECT_EQ(byName->layer()->sublayers().size(), 2u) << "the wave layers are made once";
    EXPECT_EQ(byName->waveLayer()->frame(), CGRectMake(0, 0, 60, 40));
    EXPECT_EQ(byName->yHeight(), 20);
    EXPECT_EQ(points(byName->waveLayer().get()).size(), 1u + 61u + 4u);
}

TEST(WaveViewClass, ListsItsPropertiesInOrder) {
    std::vector<std::string> names;
    // Properties are listed in declaration order. The animating property's getter is isAnimating,
    // which the earlier send of "isAnimating" relies on.
    for (objc_property_t p : class_copyPropertyList(ZRWaveView::staticClass())) names.emplace_back(property_getName(p));
    const std::vector<std::string> expected = {"waveLayer", "additiveWave", "offset",   "yHeight",  "timer",
                                               "animating", "progressTimer", "progressDuration", "clock",
                                               "waveHeight", "progress", "speed", "additive", "waveColor",
                                               "additiveColor"};
    EXPECT_EQ(names, expected);
    EXPECT_STREQ(property_getAttributes(class_getProperty(ZRWaveView::staticClass(), "animating")),
                 "TB,N,GisAnimating,V_animating");
}

// ---- filling an image view ----

class WaveFillTest : public WaveViewTest {
protected:
    Ref<NSImageView> imageView = NSImageView::imageViewWithImage(opaqueImage());

    // A 40 by 30 image painted fully black, so the mask built from it covers the whole view.
    static Ref<NSImage> opaqueImage() {
        auto image = make<NSImage>(NSSize{40, 30});
        image->lockFocus();
        NSColor::blackColor()->set();
        NSRectFill(NSMakeRect(0, 0, 40, 30));
        image->unlockFocus();
        return image;
    }
};

TEST_F(WaveFillTest, AFillRateMakesOneMaskedWaveViewAndReusesIt) {
    // Before any fill view exists, the rate reads 0 and the colour reads red.
    EXPECT_EQ(NSImageViewZRWaveView::waveFillRate(imageView), 0) << "no fill view yet";
    EXPECT_EQ(NSImageViewZRWaveView::waveColor(imageView)->CGColor(), NSColor::systemRedColor()->CGColor())
        << "red before any colour";

    // The first rate creates one wave subview over the image view's bounds, with waveHeight 2,
    // speed 0.1 and the rate as progress: 0.3 × 30 = 9. Its layer is masked by a layer holding the
    // image.
    objc::send<void>(imageView.get(), sel("setWaveFillRate:"), 0.3);
    ASSERT_EQ(imageView->subviews().size(), 1u);
    Ref<ZRWaveView> fill = NSImageView_ZRWaveView::waveFillView(imageView);
    ASSERT_TRUE(fill);
    EXPECT_EQ(imageView->subviews()[0].get(), fill.get());
    EXPECT_EQ(fill->frame(), imageView->bounds());
    EXPECT_EQ(fill->autoresizingMask(), 63u);
    EXPECT_FALSE(fill->additive());
    EXPECT_EQ(fill->waveHeight(), 2.0);
    EXPECT_EQ(fill->speed(), 0.1);
    EXPECT_EQ(fill->progress(), 0.3);
    EXPECT_DOUBLE_EQ(fill->yHeight(), 0.3 * 30);
    EXPECT_EQ(objc::send<double>(imageView.get(), sel("waveFillRate")), 0.3);
    Ref<CALayer> mask = fill->layer()->mask();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->contents()) << "masked by the image";
    EXPECT_EQ(mask->frame(), imageView->bounds());

    // A later glide and colour change reuse the same subview. Gliding from 0.3 to 0.8 over 0.5 s
    // takes 50 steps of 0.01: one on drain and 49 on ticks.
    NSImageViewZRWaveView::setWaveFillRate(imageView, 0.8, 0.5);
    Ref<NSColor> blue = NSColor::colorWithRed(0, 0, 1, 1);
    NSImageViewZRWaveView::setWaveColor(imageView, blue);
    EXPECT_EQ(imageView->subviews().size(), 1u) << "made once";
    EXPECT_EQ(NSImageView_ZRWaveView::waveFillView(imageView), fill);
    EXPECT_EQ(NSImageViewZRWaveView::waveColor(imageView), blue);
    drain();
    tick(49);
    EXPECT_NEAR(NSImageViewZRWaveView::waveFillRate(imageView), 0.8, 1e-9);
}

TEST_F(WaveFillTest, TheFillViewIsHeldWeakly) {
    // The image view keeps only a weak reference. Once the fill view leaves its superview and the
    // test drops its reference, it is freed and the getter answers nil.
    NSImageViewZRWaveView::_addFillView(imageView);
    Ref<ZRWaveView> fill = NSImageView_ZRWaveView::waveFillView(imageView);
    ASSERT_TRUE(fill);
    Weak<ZRWaveView> probe = fill;
    fill->removeFromSuperview();
    fill = nullptr;
    EXPECT_FALSE(probe.lock());
    EXPECT_FALSE(objc::send<Ref<NSObject>>(imageView.get(), sel("waveFillView")));
}

}  // namespace
