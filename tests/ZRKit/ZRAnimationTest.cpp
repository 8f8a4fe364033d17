/*
 * Tests the ZRAnimation kit: the key path of each animation category, the class builders that put
 * one value in from, by or to, the layer shortcuts that add those animations, the shake and spring
 * prompts, the loading animations kept under one key, and the view helpers that move a layer's
 * anchor point. Layer tests run on a ManualClock installed as the dispatch clock, so presentation
 * values are read at exact times after each advance. A recording layer subclass keeps every added
 * animation with its key, so animations added without a key can still be checked.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZRKit/CAAnimation+ZRAnimation.h"
#include "ZRKit/CALayer+ZRAnimation.h"
#include "ZRKit/NSView+ZRAnimation.h"
#include "ZRKit/ZRAnimation.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartz/CAAnimationGroup.h"
#include "platform/quartz/CAKeyframeAnimation.h"
#include "platform/quartz/CASpringAnimation.h"
#include "tests/ZRKit/KitSelectors.h"

// A layer that keeps a copy of every animation added to it, keyed or not, for the shortcuts
// that add theirs without a key.
class ZRAnimationTestLayer : public CALayer {
    OBJC_CLASS(ZRAnimationTestLayer, CALayer)
public:
    // Every animation the layer receives passes through here, keyed or not, and is recorded before
    // the base class adds it.
    OBJC_OVERRIDE(void, addAnimation, CAAnimation*, const NSString&)
    std::vector<std::pair<NSString, Ref<CAAnimation>>> added;
};
OBJC_CLASS_IMPLEMENTATION(ZRAnimationTestLayer);

void ZRAnimationTestLayer::addAnimationImpl(CAAnimation* animation, const NSString& key) {
    // Records what animationCopy answers together with the key, which is an empty string for the
    // shortcuts that add without a key.
    added.emplace_back(key, animation->animationCopy());
    CALayer::addAnimationImpl(animation, key);
}

namespace {

// A layer at position (100, 50), 80 × 60, on a media clock that moves only when told.
class LayerAnimationTest : public ::testing::Test {
protected:
    // Installs the manual clock and keeps the one it replaced; TearDown puts that one back so
    // later tests see the previous clock.
    void SetUp() override {
        previous_ = DispatchClock::install(clock);
        // Bounds 80 × 60 at position (100, 50): the move test's start x of 100, the shake
        // keyframes and the fall prompt's 50 + 60 / 3 all come from these numbers.
        layer->setBounds(CGRectMake(0, 0, 80, 60));
        layer->setPosition(CGPointMake(100, 50));
    }
    void TearDown() override { DispatchClock::install(previous_); }

    // Reads the presentation value at keyPath as a double; a value that is not a number fails the
    // test and answers 0.
    double shown(const char* keyPath) {
        Ref<NSObject> value = layer->presentationValueForKeyPath(keyPath);
        auto* n = dynamic_cast<NSNumber*>(value.get());
        EXPECT_TRUE(n) << keyPath;
        return n ? n->doubleValue() : 0;
    }
    CGPoint shownPosition() {
        Ref<NSObject> value = layer->presentationValueForKeyPath("position");
        auto* v = dynamic_cast<NSValue*>(value.get());
        // (-1, -1) is answered when the presentation value is not an NSValue, a point no test
        // expects.
        return v ? v->pointValue() : CGPointMake(-1, -1);
    }
    // The most recently added animation, or null when nothing has been added since the layer was
    // made or last cleared.
    Ref<CAAnimation> last() { return layer->added.empty() ? nullptr : layer->added.back().second; }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Ref<ZRAnimationTestLayer> layer = make<ZRAnimationTestLayer>();

private:
    std::shared_ptr<DispatchClock> previous_;
};

double numberIn(const Ref<NSObject>& value) {
    auto* n = dynamic_cast<NSNumber*>(value.get());
    // -12345 is answered for anything that is not a number, so a comparison with any expected
    // value fails.
    return n ? n->doubleValue() : -12345;
}

// Compares only the two inner control points with the standard ease-in-ease-out function, since
// the end points of every cubic timing function are (0, 0) and (1, 1); a null function is false.
bool isEaseInEaseOut(const CAMediaTimingFunction* f) {
    auto expected = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut);
    return f && f->controlPointAtIndex(1) == expected->controlPointAtIndex(1) &&
           f->controlPointAtIndex(2) == expected->controlPointAtIndex(2);
}

// Categories 0 to 6 map one to one, and 7 and every larger value, such as 1000, fall back to
// transform; the loading key is checked exactly as spelled.
TEST(ZRKeyPathByCategory, EachCategoryAndEveryLargerValue) {
    const std::pair<NSUInteger, const char*> cases[] = {
        {0, "transform.rotation"}, {1, "position"},  {2, "position.x"},         {3, "position.y"},
        {4, "bounds"},             {5, "transform.scale"}, {6, "opacity"},      {7, "transform"},
        {8, "transform"},          {1000, "transform"},
    };
    for (auto [category, keyPath] : cases) {
        EXPECT_EQ(ZRKeyPathByCategory(static_cast<ZRAnimationCategory>(category)), NSString(keyPath)) << category;
    }
    EXPECT_EQ(kZRAnimationKeyLoading, NSString("com.tarvix.ZRAnimation.key.loadding"));
}

// ---- the class methods ----

enum class Slot { from, by, to };

// One row per class-method builder: how to call it, the key path it must set, the slot its
// argument must land in, and a predicate for that slot's boxed value.
struct BuilderCase {
    const char* name;
    std::function<Ref<CABasicAnimation>()> build;
    const char* keyPath;
    Slot slot;
    std::function<bool(const NSObject*)> holds;  // the value in its slot, boxed as layers hold it
};

template <class T>
std::function<bool(const NSObject*)> boxedAs(T expected, const char* encoding) {
    return [expected, encoding](const NSObject* value) {
        auto* v = dynamic_cast<const NSValue*>(value);
        return v && std::string(v->objCType()) == encoding && v->get<T>() == expected;
    };
}
// Requires an NSNumber of type Double, so 7 stored as an integer fails although its value matches.
std::function<bool(const NSObject*)> doubleOf(double expected) {
    return [expected](const NSObject* value) {
        auto* n = dynamic_cast<const NSNumber*>(value);
        return n && n->type() == NSNumber::Type::Double && n->doubleValue() == expected;
    };
}
// Requires a signed integer NSNumber: fadeIn's 1 and fadeOut's 0 are expected as integers, not
// doubles.
std::function<bool(const NSObject*)> integerOf(std::int64_t expected) {
    return [expected](const NSObject* value) {
        auto* n = dynamic_cast<const NSNumber*>(value);
        return n && n->type() == NSNumber::Type::Signed && n->integerValue() == expected;
    };
}

// The animation's value in `slot` is the expected one (`holds`), and the other two are nil.
void expectValueOnlyIn(CABasicAnimation& animation, Slot slot, const std::function<bool(const NSObject*)>& holds) {
    // Indexed by Slot's underlying value, so this order from, by, to must match the enum's.
    const Ref<NSObject> values[] = {animation.fromValue(), animation.byValue(), animation.toValue()};
    const char* names[] = {"fromValue", "byValue", "toValue"};
    for (int s = 0; s < 3; ++s) {
        if (s == static_cast<int>(slot)) {
            EXPECT_TRUE(holds(values[s].get())) << names[s] << " holds the argument";
        } else {
            EXPECT_FALSE(values[s]) << names[s] << " stays nil";
        }
    }
}

// Besides key path and slot, every builder must carry the shared base settings: kept after
// completion, filling forwards, ease-in-ease-out timing.
TEST(ZRAnimation, EachBuilderSetsItsKeyPathAndOneValueOnTheSharedBase) {
    const CGPoint p = CGPointMake(3, 4);
    const CGRect r = CGRectMake(1, 2, 30, 40);
    // Each CGFloat field is encoded as d, so these strings hold where CGFloat is double.
    const char* point = "{CGPoint=dd}";
    const char* rect = "{CGRect={CGPoint=dd}{CGSize=dd}}";
    const char* transform3D = "{CATransform3D=dddddddddddddddd}";
    const CATransform3D scaled = CATransform3DMakeScale(2, 2, 1);
    const BuilderCase cases[] = {
        {"bAMoveFrom", [&] { return ZRAnimation::bAMoveFrom(p); }, "position", Slot::from, boxedAs(p, point)},
        {"bAMoveBy", [&] { return ZRAnimation::bAMoveBy(p); }, "position", Slot::by, boxedAs(p, point)},
        {"bAMoveTo", [&] { return ZRAnimation::bAMoveTo(p); }, "position", Slot::to, boxedAs(p, point)},
        {"bAMoveXFrom", [] { return ZRAnimation::bAMoveXFrom(7); }, "position.x", Slot::from, doubleOf(7)},
        {"bAMoveXBy", [] { return ZRAnimation::bAMoveXBy(7); }, "position.x", Slot::by, doubleOf(7)},
        {"bAMoveXTo", [] { return ZRAnimation::bAMoveXTo(7); }, "position.x", Slot::to, doubleOf(7)},
        {"bAMoveYFrom", [] { return ZRAnimation::bAMoveYFrom(8); }, "position.y", Slot::from, doubleOf(8)},
        {"bAMoveYBy", [] { return ZRAnimation::bAMoveYBy(8); }, "position.y", Slot::by, doubleOf(8)},
        {"bAMoveYTo", [] { return ZRAnimation::bAMoveYTo(8); }, "position.y", Slot::to, doubleOf(8)},
        {"bARotateFrom", [] { return ZRAnimation::bARotateFrom(1.5); }, "transform.rotation", Slot::from, doubleOf(1.5)},
        {"bARotateBy", [] { return ZRAnimation::bARotateBy(1.5); }, "transform.rotation", Slot::by, doubleOf(1.5)},
        {"bARotateTo", [] { return ZRAnimation::bARotateTo(1.5); }, "transform.rotation", Slot::to, doubleOf(1.5)},
        {"bABoundsFrom", [&] { return ZRAnimation::bABoundsFrom(r); }, "bounds", Slot::from, boxedAs(r, rect)},
        {"bABoundsBy", [&] { return ZRAnimation::bABoundsBy(r); }, "bounds", Slot::by, boxedAs(r, rect)},
        {"bABoundsTo", [&] { return ZRAnimation::bABoundsTo(r); }, "bounds", Slot::to, boxedAs(r, rect)},
        {"bAScaleFrom", [] { return ZRAnimation::bAScaleFrom(2); }, "transform.scale", Slot::from, doubleOf(2)},
        {"bAScaleBy", [] { return ZRAnimation::bAScaleBy(2); }, "transform.scale", Slot::by, doubleOf(2)},
        {"bAScaleTo", [] { return ZRAnimation::bAScaleTo(2); }, "transform.scale", Slot::to, doubleOf(2)},
        {"fadeIn", [] { return ZRAnimation::fadeIn(); }, "opacity", Slot::to, integerOf(1)},
        {"fadeOut", [] { return ZRAnimation::fadeOut(); }, "opacity", Slot::to, integerOf(0)},
        {"transform", [&] { return ZRAnimation::transform(scaled); }, "transform", Slot::to, boxedAs(scaled, transform3D)},
        {"identify", [] { return ZRAnimation::identify(); }, "transform", Slot::to,
         boxedAs(CATransform3DIdentity, transform3D)},
    };
    for (const BuilderCase& c : cases) {
        // SCOPED_TRACE tags every failure in this iteration with the builder's name.
        SCOPED_TRACE(c.name);
        Ref<CABasicAnimation> a = c.build();
        EXPECT_EQ(a->keyPath(), NSString(c.keyPath));
        expectValueOnlyIn(*a, c.slot, c.holds);
        EXPECT_FALSE(a->isRemovedOnCompletion());
        EXPECT_EQ(a->fillMode(), kCAFillModeForwards);
        EXPECT_TRUE(isEaseInEaseOut(a->timingFunction().get()));
    }
}

TEST(ZRAnimation, BaSetsAllThreeValuesNilOnesIncluded) {
    // _ba sets all three values at once, so the nil to value clears the 5 the builder set, and it
    // answers the very animation it was given.
    Ref<CABasicAnimation> a = ZRAnimation::bAMoveXTo(5);
    Ref<CABasicAnimation> answered = ZRAnimation::_ba(a, NSNumber::numberWithDouble(1), nullptr, nullptr);
    EXPECT_EQ(answered.get(), a.get());
    EXPECT_EQ(numberIn(a->fromValue()), 1);
    EXPECT_FALSE(a->toValue()) << "a nil value replaces the one set before";
}

// The flag has no storage of its own: false means kept with forwards fill, true means removed on
// completion with removed fill, and the getter reads that state back; sending both by selector
// shows they are registered runtime methods.
TEST(ZRAnimation, ResumeWhenCompletionLivesInTheRemovalFlagAndFillMode) {
    Ref<CAAnimation> a = CAAnimation::animation();
    CAAnimationZRAnimation::setIsResumeWhenCompletion(a, false);
    EXPECT_FALSE(a->isRemovedOnCompletion());
    EXPECT_EQ(a->fillMode(), kCAFillModeForwards);
    EXPECT_FALSE(objc::send<bool>(a.get(), sel("isResumeWhenCompletion")));
    objc::send<void>(a.get(), sel("setIsResumeWhenCompletion:"), true);
    EXPECT_TRUE(a->isRemovedOnCompletion());
    EXPECT_EQ(a->fillMode(), kCAFillModeRemoved);
    EXPECT_TRUE(CAAnimationZRAnimation::isResumeWhenCompletion(a)) << "the getter reads back what was set";
}

// ---- the layer shortcuts, by selector ----

struct ShortcutCase {
    std::string selector;
    std::function<void(CALayer*)> send;
    const char* keyPath;
    Slot slot;
    std::function<bool(const NSObject*)> holds;  // the value in its slot
    // The duration the added animation must carry: the one sent, or the default for selectors
    // without duration:.
    double duration;
};

// The duration a shortcut without duration: must give its animation.
constexpr double kShortcutDefaultDuration = 0.35;

// The shortcut `selector` sent with `arguments`, through the runtime.
template <class... Arguments>
std::function<void(CALayer*)> sending(const std::string& selector, Arguments... arguments) {
    // Captures the selector and arguments by value, so the callable outlives the caller's strings
    // and values.
    return [selector, arguments...](CALayer* l) { objc::send<void>(l, sel(selector.c_str()), arguments...); };
}

// The six selectors of one from/by/to family ("moveX" gives "moveXFrom:", "moveXFrom:duration:",
// "moveXBy:", … "moveXTo:duration:"), each with the value it must put in its own slot.
template <class T>
void addFromByToShortcuts(std::vector<ShortcutCase>& cases, const std::string& family, T argument,
                          const char* keyPath, const std::function<bool(const NSObject*)>& holds, double duration) {
    // Each word yields two selectors; e.g. family moveX gives moveXBy: expecting 0.35 and
    // moveXBy:duration: expecting the given duration, both with the value in the by slot.
    const std::pair<const char*, Slot> slots[] = {{"From", Slot::from}, {"By", Slot::by}, {"To", Slot::to}};
    for (const auto& [word, slot] : slots) {
        const std::string plain = family + word + ":";
        cases.push_back({plain, sending(plain, argument), keyPath, slot, holds, kShortcutDefaultDuration});
        const std::string timed = plain + "duration:";
        cases.push_back({timed, sending(timed, argument, duration), keyPath, slot, holds, duration});
    }
}

// Every plain shortcut, sent by its selector: the animation it adds (one, without a key) has the
// key path, the value in the one slot of its meaning and nil in the other two, and the duration
// given or the default; it stays on the layer, filling forwards.
TEST_F(LayerAnimationTest, EachShortcutAddsItsAnimationWithoutKeyForItsDuration) {
    const CGPoint p = CGPointMake(1, 2);
    const CGRect r = CGRectMake(0, 0, 10, 10);
    const CATransform3D scaled = CATransform3DMakeScale(2, 2, 1);
    const char* transform3D = "{CATransform3D=dddddddddddddddd}";
    const double d = 1.25;
    std::vector<ShortcutCase> cases;
    // Six families of six selectors each make 36 cases; the eight rows below bring the table to
    // 44.
    addFromByToShortcuts(cases, "move", p, "position", boxedAs(p, "{CGPoint=dd}"), d);
    addFromByToShortcuts(cases, "moveX", 3.0, "position.x", doubleOf(3), d);
    addFromByToShortcuts(cases, "moveY", 4.0, "position.y", doubleOf(4), d);
    addFromByToShortcuts(cases, "rotate", 1.5, "transform.rotation", doubleOf(1.5), d);
    addFromByToShortcuts(cases, "bounds", r, "bounds", boxedAs(r, "{CGRect={CGPoint=dd}{CGSize=dd}}"), d);
    addFromByToShortcuts(cases, "scale", 2.0, "transform.scale", doubleOf(2), d);
    const ShortcutCase others[] = {
        {"fadeIn", sending("fadeIn"), "opacity", Slot::to, integerOf(1), kShortcutDefaultDuration},
        {"fadeInWithduration:", sending("fadeInWithduration:", d), "opacity", Slot::to, integerOf(1), d},
        {"fadeOut", sending("fadeOut"), "opacity", Slot::to, integerOf(0), kShortcutDefaultDuration},
        {"fadeOutWithduration:", sending("fadeOutWithduration:", d), "opacity", Slot::to, integerOf(0), d},
        {"transform:", sending("transform:", scaled), "transform", Slot::to, boxedAs(scaled, transform3D),
         kShortcutDefaultDuration},
        {"transform:duration:", sending("transform:duration:", scaled, d), "transform", Slot::to,
         boxedAs(scaled, transform3D), d},
        {"identify", sending("identify"), "transform", Slot::to, boxedAs(CATransform3DIdentity, transform3D),
         kShortcutDefaultDuration},
        {"identifyWithDuration:", sending("identifyWithDuration:", d), "transform", Slot::to,
         boxedAs(CATransform3DIdentity, transform3D), d},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));

    std::set<std::string> sent;
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.selector);
        // A selector listed twice would just pass again, so each one must be new to the set.
        EXPECT_TRUE(sent.insert(c.selector).second) << "the table sends this selector twice";
        // An unregistered selector ends the whole test here, before the runtime is asked to send
        // it.
        ASSERT_TRUE(layer->respondsToSelector(sel(c.selector.c_str())));
        // Cleared for each case so the size check counts only this send.
        layer->added.clear();
        c.send(layer);
        ASSERT_EQ(layer->added.size(), 1u);
        // The keyless shortcuts reach addAnimation with an empty key.
        EXPECT_EQ(layer->added[0].first, NSString()) << "added without a key";
        auto* basic = dynamic_cast<CABasicAnimation*>(layer->added[0].second.get());
        ASSERT_TRUE(basic);
        EXPECT_EQ(basic->keyPath(), NSString(c.keyPath));
        expectValueOnlyIn(*basic, c.slot, c.holds);
        EXPECT_EQ(basic->duration(), c.duration);
        EXPECT_FALSE(basic->isRemovedOnCompletion());
        EXPECT_EQ(basic->fillMode(), kCAFillModeForwards);
    }
}

// At the default 0.35 s, 0.175 s in the shown x lies strictly between 100 and 200; at 0.35 s it is
// the target, five seconds on it still is because the animation is kept and fills forwards, and
// the model position never moves.
TEST_F(LayerAnimationTest, MoveToShowsTheTargetAfterItsDurationWhileTheModelStays) {
    CALayerZRAnimation::moveTo(layer, CGPointMake(200, 150));
    clock->advance(0.175);
    const CGPoint halfway = shownPosition();
    EXPECT_GT(halfway.x, 100);
    EXPECT_LT(halfway.x, 200);
    clock->advance(0.175);
    EXPECT_EQ(shownPosition(), CGPointMake(200, 150));
    clock->advance(5);
    EXPECT_EQ(shownPosition(), CGPointMake(200, 150)) << "still shown: not removed, filling forwards";
    EXPECT_EQ(layer->position(), CGPointMake(100, 50)) << "the model is unchanged";
}

// Opacity runs from 0 to 1 over 1 s, so halfway through it must lie strictly between 0.1 and 0.9.
TEST_F(LayerAnimationTest, FadeInTakesItsDuration) {
    layer->setOpacity(0);
    CALayerZRAnimation::fadeInWithduration(layer, 1.0);
    clock->advance(0.5);
    EXPECT_GT(shown("opacity"), 0.1);
    EXPECT_LT(shown("opacity"), 0.9);
    clock->advance(0.5);
    EXPECT_EQ(shown("opacity"), 1);
}

// The shake is a keyframe animation on position.x repeated twice; each 0.25 s run is sampled every
// 0.0625 s, at 100, 90, 100 and 110, so eight samples cover both runs and the fifth keyframe, 100,
// shows at 0.5 s.
TEST_F(LayerAnimationTest, ShakeXRunsItsFiveValuesTwiceInAQuarterSecondEach) {
    CALayerZRAnimation::shakeX(layer);
    Ref<CAKeyframeAnimation> shake(dynamic_cast<CAKeyframeAnimation*>(last().get()));
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->keyPath(), NSString("position.x"));
    EXPECT_EQ(layer->added.back().first, NSString());
    EXPECT_EQ(shake->repeatCount(), 2);
    EXPECT_EQ(shake->fillMode(), kCAFillModeForwards);
    // The five values, at each quarter of a 0.25 s run, in both runs.
    const double expected[] = {100, 90, 100, 110};
    for (int run = 0; run < 2; ++run) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("run " + std::to_string(run) + " value " + std::to_string(i));
            EXPECT_NEAR(shown("position.x"), expected[i], 1e-9);
            clock->advance(0.0625);
        }
    }
    EXPECT_NEAR(shown("position.x"), 100, 1e-9) << "the fifth value ends the second run";
    CALayerZRAnimation::shakeY(layer);
    Ref<CAKeyframeAnimation> vertical(dynamic_cast<CAKeyframeAnimation*>(last().get()));
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->keyPath(), NSString("position.y"));
    // 40 is 10 below the layer's y of 50, as the horizontal shake's 90 is 10 below its x of 100.
    EXPECT_EQ(numberIn(vertical->values()[1]), 40);
}

// The scale prompt is a spring from 0.5 lasting 0.5 s with mass 0.5 and damping 5; with no time
// advanced it shows its start value.
TEST_F(LayerAnimationTest, PromptsAreSpringsFromTheirStartValue) {
    CALayerZRAnimation::scalePrompt(layer);
    Ref<CASpringAnimation> scale(dynamic_cast<CASpringAnimation*>(last().get()));
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->keyPath(), NSString("transform.scale"));
    EXPECT_EQ(numberIn(scale->fromValue()), 0.5);
    EXPECT_EQ(scale->duration(), 0.5);
    EXPECT_EQ(scale->mass(), 0.5);
    EXPECT_EQ(scale->damping(), 5.0);
    EXPECT_NEAR(shown("transform.scale"), 0.5, 1e-9) << "the spring starts from half the size";

    CALayerZRAnimation::fallPrompt(layer);
    Ref<CASpringAnimation> fall(dynamic_cast<CASpringAnimation*>(last().get()));
    ASSERT_TRUE(fall);
    EXPECT_EQ(fall->keyPath(), NSString("position.y"));
    // Starts at y 70: the position's 50 plus a third of the 60-point height.
    EXPECT_EQ(numberIn(fall->fromValue()), 50 + 60.0 / 3);
    EXPECT_EQ(fall->duration(), 1.0);
    // Both prompts are added without a key.
    for (const auto& [key, animation] : layer->added) EXPECT_EQ(key, NSString());
}

// ---- loading animations ----

struct LoadingCase {
    const char* name;
    std::function<void(CALayer*)> start;
    // Checks the animation found under the loading key with the specifics of its kind.
    std::function<void(CAAnimation*)> check;
};

TEST_F(LayerAnimationTest, EachLoadingAnimationRunsForeverUnderTheLoadingKey) {
    auto image = make<NSObject>();
    const LoadingCase cases[] = {
        {"trembling", [](CALayer* l) { CALayerZRAnimation::trembling(l); },
         [](CAAnimation* a) {
             auto* k = dynamic_cast<CAKeyframeAnimation*>(a);
             ASSERT_TRUE(k);
             EXPECT_EQ(k->keyPath(), NSString("transform.rotation"));
             ASSERT_EQ(k->values().size(), 5u);
             EXPECT_TRUE(integerOf(0)(k->values()[0].get()));
             EXPECT_EQ(numberIn(k->values()[1]), -0.06283185307179587);
             EXPECT_EQ(numberIn(k->values()[3]), 0.06283185307179587);
             EXPECT_EQ(k->duration(), 0.35);
             EXPECT_EQ(k->fillMode(), kCAFillModeForwards);
         }},
        {"rotationLoadding:", [](CALayer* l) { objc::send<void>(l, sel("rotationLoadding:"), 2.0); },
         [](CAAnimation* a) {
             auto* b = dynamic_cast<CABasicAnimation*>(a);
             ASSERT_TRUE(b);
             EXPECT_EQ(b->keyPath(), NSString("transform.rotation"));
             // byValue -2π turns the layer once in the negative direction per 2 s run.
             EXPECT_EQ(numberIn(b->byValue()), -6.283185307179586);
             EXPECT_EQ(b->duration(), 2.0);
         }},
        {"downLoadLoadding:duration:",
         [](CALayer* l) { objc::send<void>(l, sel("downLoadLoadding:duration:"), 12.0, 1.5); },
         [](CAAnimation* a) {
             auto* g = dynamic_cast<CAAnimationGroup*>(a);
             ASSERT_TRUE(g);
             EXPECT_EQ(g->duration(), 1.5);
             ASSERT_EQ(g->animations().size(), 2u);
             auto* fade = dynamic_cast<CABasicAnimation*>(g->animations()[0].get());
             auto* move = dynamic_cast<CABasicAnimation*>(g->animations()[1].get());
             ASSERT_TRUE(fade && move);
             EXPECT_EQ(fade->keyPath(), NSString("opacity"));
             EXPECT_TRUE(integerOf(0)(fade->toValue().get()));
             EXPECT_EQ(move->keyPath(), NSString("position.y"));
             EXPECT_EQ(numberIn(move->byValue()), 12);
             // A duration of 0 on the inner animations makes them take the group's 1.5 s.
             EXPECT_EQ(fade->duration(), 0) << "the inner animations take the group's";
         }},
        {"loaddingWithImages:duration:",
         [image](CALayer* l) { CALayerZRAnimation::loaddingWithImages(l, {image, image}, 0.8); },
         [image](CAAnimation* a) {
             auto* k = dynamic_cast<CAKeyframeAnimation*>(a);
             ASSERT_TRUE(k);
             EXPECT_EQ(k->keyPath(), NSString("contents"));
             ASSERT_EQ(k->values().size(), 2u);
             EXPECT_EQ(k->values()[0].get(), image.get());
             EXPECT_EQ(k->duration(), 0.8);
         }},
        {"fadeInoutLoadingWith:", [](CALayer* l) { objc::send<void>(l, sel("fadeInoutLoadingWith:"), 0.6); },
         [](CAAnimation* a) {
             auto* b = dynamic_cast<CABasicAnimation*>(a);
             ASSERT_TRUE(b);
             EXPECT_EQ(b->keyPath(), NSString("opacity"));
             EXPECT_TRUE(integerOf(0)(b->toValue().get()));
             EXPECT_TRUE(b->autoreverses());
             EXPECT_EQ(b->duration(), 0.6);
             EXPECT_TRUE(isEaseInEaseOut(b->timingFunction().get()));
         }},
    };
    for (const LoadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer->added.clear();
        c.start(layer);
        // Each loading starter must add its animation under kZRAnimationKeyLoading, found here by
        // key rather than from the record.
        Ref<CAAnimation> running = layer->animationForKey(kZRAnimationKeyLoading);
        ASSERT_TRUE(running);
        ASSERT_EQ(layer->added.size(), 1u);
        EXPECT_EQ(layer->added[0].first, kZRAnimationKeyLoading);
        EXPECT_FALSE(running->isRemovedOnCompletion());
        // The loading animations repeat FLT_MAX times; the hour-long advance below shows that
        // reads as forever.
        EXPECT_EQ(running->repeatCount(), FLT_MAX);
        c.check(running);

        // Starting again while one runs under the key adds nothing.
        c.start(layer);
        EXPECT_EQ(layer->added.size(), 1u) << "a second start is ignored";
        clock->advance(3600);
        EXPECT_TRUE(layer->animationForKey(kZRAnimationKeyLoading)) << "still running an hour later";
        // stopLoadding, sent by selector, must remove the keyed animation so the next case starts
        // with the key free.
        objc::send<void>(layer.get(), sel("stopLoadding"));
        EXPECT_FALSE(layer->animationForKey(kZRAnimationKeyLoading));
    }
}

// A loading animation of another kind is refused while the trembling runs; stopping twice is
// harmless, and only after a stop does the rotation take the key. With duration 1, 0.25 s shows a
// quarter of -2π, so the rotation runs linearly.
TEST_F(LayerAnimationTest, OneLoadingAnimationAtATimeUntilStopped) {
    CALayerZRAnimation::trembling(layer);
    CALayerZRAnimation::rotationLoadding(layer, 1);
    EXPECT_TRUE(dynamic_cast<CAKeyframeAnimation*>(layer->animationForKey(kZRAnimationKeyLoading).get()))
        << "the trembling keeps running";
    CALayerZRAnimation::stopLoadding(layer);
    CALayerZRAnimation::stopLoadding(layer);  // nothing to stop: nothing happens
    CALayerZRAnimation::rotationLoadding(layer, 1);
    EXPECT_TRUE(dynamic_cast<CABasicAnimation*>(layer->animationForKey(kZRAnimationKeyLoading).get()))
        << "a new one starts once stopped";
    clock->advance(0.25);
    EXPECT_NEAR(shown("transform.rotation"), -6.283185307179586 / 4, 1e-9) << "a quarter turn clockwise, linearly";
}

// ---- anchor points of views ----

TEST(ViewAnchorPoint, AnchorCenterKeepsTheLayerInPlace) {
    // Anchor (0, 0) with position (10, 20) puts the layer at the view's frame; centring the anchor
    // moves the position to 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45, so the frame stays where it
    // was.
    auto view = make<NSView>(NSMakeRect(10, 20, 100, 50));
    view->setWantsLayer(true);
    view->layer()->setAnchorPoint(CGPointMake(0, 0));
    view->layer()->setPosition(CGPointMake(10, 20));
    objc::send<void>(view.get(), sel("anchorCenter"));
    EXPECT_EQ(view->layer()->position(), CGPointMake(60, 45));
    EXPECT_EQ(view->layer()->anchorPoint(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(view->layer()->frame(), CGRectMake(10, 20, 100, 50));

    // With the anchor already centred, the position is left alone even though (1, 1) no longer
    // matches the view's centre.
    view->layer()->setPosition(CGPointMake(1, 1));
    NSViewZRAnimation::anchorCenter(view);
    EXPECT_EQ(view->layer()->position(), CGPointMake(1, 1)) << "an anchor already centred changes nothing";
}

// setAnchorPoint: puts the position at the frame's centre (60, 45) whatever the anchor, so anchor
// (0, 0) moves the layer's origin there; a centred anchor puts the frame back at (10, 20, 100,
// 50).
TEST(ViewAnchorPoint, SetAnchorPointPutsThatPointAtTheFrameCentre) {
    auto view = make<NSView>(NSMakeRect(10, 20, 100, 50));
    view->setWantsLayer(true);
    objc::send<void>(view.get(), sel("setAnchorPoint:"), CGPointMake(0, 0));
    EXPECT_EQ(objc::send<CGPoint>(view.get(), sel("anchorPoint")), CGPointMake(0, 0));
    EXPECT_EQ(view->layer()->position(), CGPointMake(60, 45));
    EXPECT_EQ(view->layer()->frame().origin, CGPointMake(60, 45)) << "the layer moved: its origin lies at the centre";

    NSViewZRAnimation::setAnchorPoint(view, CGPointMake(0.5, 0.5));
    EXPECT_EQ(view->layer()->frame(), CGRectMake(10, 20, 100, 50)) << "centred, the layer is back in place";
}

// Without a layer the helpers do nothing, anchorPoint answers CGPointZero, and no layer is made
// for the view.
TEST(ViewAnchorPoint, AViewWithoutALayerIsLeftAlone) {
    auto view = make<NSView>(NSMakeRect(10, 20, 100, 50));
    NSViewZRAnimation::anchorCenter(view);
    NSViewZRAnimation::setAnchorPoint(view, CGPointMake(1, 1));
    EXPECT_EQ(NSViewZRAnimation::anchorPoint(view), CGPointZero);
    EXPECT_FALSE(view->layer());
}

}  // namespace
