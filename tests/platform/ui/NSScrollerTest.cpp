/*
 * Tests NSScroller's part geometry and drawing. The Knob table checks the knob rect against frame,
 * proportion and value, and checks that the knob slot is the whole bounds. A disabled scroller's
 * knob rect is empty. KnobOnlyScroller overrides drawRect to draw only the knob, so pixel samples
 * can tell the slot's colour from the window background behind it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSGraphicsContext.h"
#include "platform/ui/NSScroller.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Draws only the knob, on a clear background: a scroller without a track.
class KnobOnlyScroller : public NSScroller {
    OBJC_CLASS(KnobOnlyScroller, NSScroller)
public:
    using NSScroller::NSScroller;
    OBJC_OVERRIDE(void, drawRect, NSRect)
};
OBJC_CLASS_IMPLEMENTATION(KnobOnlyScroller);
// Clears the dirty rect using the context's current compositing operation, then calls only
// drawKnob. With no slot drawn, the window shows through.
void KnobOnlyScroller::drawRectImpl(NSRect dirty) {
    NSColor::clearColor()->setFill();
    NSRectFillUsingOperation(dirty, NSGraphicsContext::currentContext()->compositingOperation());
    drawKnob();
}

using ScrollerTest = ControlWindowTest;

struct KnobCase {
    const char* name;
    NSRect frame;
    CGFloat proportion;
    double value;
    NSRect knob;
};

class Knob : public ControlWindowTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(Knob, IsAsLongAsItsProportionWhereTheValuePutsIt) {
    const KnobCase& c = GetParam();
    auto scroller = make<NSScroller>(c.frame);
    scroller->setKnobProportion(c.proportion);
    scroller->setDoubleValue(c.value);
    // Along the 100-long track the knob is proportion × 100 long and starts at 2 + (100 − length)
    // × value. For proportion 0.25 and value 0.5 that gives 2 + 75 × 0.5 = 39.5. For proportion
    // 0.01 the row expects length 18 rather than 1, at 2 + 82 = 84. A value of 3 lands where a
    // value of 1 does.
    EXPECT_EQ(c.knob, scroller->rectForPart(NSScrollerKnob));
    // The knob slot always covers the whole bounds.
    EXPECT_EQ(scroller->bounds(), scroller->rectForPart(NSScrollerKnobSlot));
}

// A vertical scroller of 15 × 104 has a knob track of 11 × 100 from (2, 2); a horizontal one of
// 104 × 15 the same across.
INSTANTIATE_TEST_SUITE_P(
    Table, Knob,
    ::testing::Values(KnobCase{"verticalTop", {{0, 0}, {15, 104}}, 0.5, 0, {{2, 2}, {11, 50}}},
                      KnobCase{"verticalBottom", {{0, 0}, {15, 104}}, 0.5, 1, {{2, 52}, {11, 50}}},
                      KnobCase{"verticalMiddle", {{0, 0}, {15, 104}}, 0.25, 0.5, {{2, 39.5}, {11, 25}}},
                      KnobCase{"shortestKnob", {{0, 0}, {15, 104}}, 0.01, 1, {{2, 84}, {11, 18}}},
                      KnobCase{"valueClamped", {{0, 0}, {15, 104}}, 0.5, 3, {{2, 52}, {11, 50}}},
                      KnobCase{"horizontal", {{0, 0}, {104, 15}}, 0.5, 1, {{52, 2}, {50, 11}}}),
    [](const ::testing::TestParamInfo<KnobCase>& p) { return std::string(p.param.name); });

TEST_F(ScrollerTest, ADisabledScrollerHasNoKnob) {
    auto scroller = make<NSScroller>(NSMakeRect(0, 0, 15, 100));
    scroller->setKnobProportion(0.5);
    scroller->setEnabled(false);
    // Disabling the scroller empties the knob rect, even with a proportion set.
    EXPECT_TRUE(CGRectIsEmpty(scroller->rectForPart(NSScrollerKnob)));
}

TEST_F(ScrollerTest, ASubclassCanDrawTheKnobWithoutTheSlot) {
    // Two scrollers at window pixels x 20…35 and 60…75, y 20…120 (from the top); knobs on the top half.
    auto plain = make<NSScroller>(NSMakeRect(20, 0, 15, 100));
    auto knobOnly = make<KnobOnlyScroller>(NSMakeRect(60, 0, 15, 100));
    // Both elements are cast to NSScroller* so the initializer list has a single element type.
    for (NSScroller* s : {static_cast<NSScroller*>(plain), static_cast<NSScroller*>(knobOnly)}) {
        s->setKnobProportion(0.5);
        s->setDoubleValue(0);
        show(s);
    }
    // (21, 100) lies in the lower half of the plain scroller, below its knob, so it samples the
    // slot.
    const RGBA slot = at(21, 100);
    EXPECT_NE(kWhite, slot) << "the plain scroller draws its slot";
    // The knob is darker than the slot in the red channel.
    EXPECT_LT(at(27, 40).r, slot.r) << "and a darker knob";
    // The same spot in the knob-only scroller stays the window's white.
    EXPECT_EQ(kWhite, at(61, 100)) << "no slot: the window shows through";
    EXPECT_LT(at(67, 40).r, 200) << "but the knob";
}

}  // namespace
