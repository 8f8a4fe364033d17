/*
 * Exercises the runtime helpers: swizzling a method on a single class, asking whether a selector
 * is implemented below a stop class, adding string properties as declarations only, angle
 * conversions, and per-object lists, ivar setting and attached objects. Base, Widget and Gizmo
 * form a small hierarchy with compiled methods. The swizzle and property tests work on subclasses
 * made at run time by freshSubclass, so the compiled classes never change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRKit/NSObject+ZR_Runtime.h"
#include "platform/foundation/NSNumber.h"
#include "tests/ZRKit/KitSelectors.h"

// Base <- Widget <- Gizmo, with Base playing the stop class (as NSResponder does for views).
class Base : public NSObject {
    OBJC_CLASS(Base, NSObject)
public:
    OBJC_METHOD(std::string, press, "press")
    OBJC_METHOD(std::string, zr_press, "zr_press")
};
OBJC_CLASS_IMPLEMENTATION(Base);
std::string Base::pressImpl() { return "base press"; }
// The replacement calls "itself", which after swizzling runs the previous press.
std::string Base::zr_pressImpl() { return "zr(" + objc::send<std::string>(this, sel_registerName("zr_press")) + ")"; }

class Widget : public Base {
    OBJC_CLASS(Widget, Base)
public:
    OBJC_OVERRIDE(std::string, press)
    OBJC_PROPERTY(Ref<NSObject>, payload, setPayload)
    OBJC_PROPERTY(double, level, setLevel)
};
OBJC_CLASS_IMPLEMENTATION(Widget);
std::string Widget::pressImpl() { return "widget press"; }

class Gizmo : public Widget {
    OBJC_CLASS(Gizmo, Widget)
public:
    OBJC_PROPERTY(Ref<NSObject>, extra, setExtra)
};
OBJC_CLASS_IMPLEMENTATION(Gizmo);

// Reports Widget as its class, as objects under key-value observing report their original class.
class Disguised : public Widget {
    OBJC_CLASS(Disguised, Widget)
public:
    OBJC_OVERRIDE(Class, class_)
    OBJC_PROPERTY(Ref<NSObject>, secret, setSecret)
};
OBJC_CLASS_IMPLEMENTATION(Disguised);
Class Disguised::class_Impl() { return Widget::staticClass(); }

namespace {

// A class made at run time. Class names are registered for the whole process, so each run of a
// test gets a name of its own and the test can be repeated in one process.
Class freshSubclass(Class base, const std::string& stem) {
    // The counter lives for the whole process, so successive calls with the stem "_ZRTest_Widget"
    // give "_ZRTest_Widget_1", "_ZRTest_Widget_2", and so on.
    static int made = 0;
    const std::string name = stem + "_" + std::to_string(++made);
    Class cls = objc_allocateClassPair(base, name.c_str(), 0);
    objc_registerClassPair(cls);
    return cls;
}

TEST(ZRSwizzle, ReplacesOnOneClassAndCallsThePreviousImplementation) {
    Class sub = freshSubclass(Widget::staticClass(), "_ZRTest_Widget");
    // Only sub gains press and zr_press. The replacement's call to zr_press now reaches Widget's
    // press, giving "zr(widget press)", while plain Widgets and Base keep their own.
    zr_swizzleMethod(sub, sel("press"), sel("zr_press"));
    auto switched = make<Widget>();
    object_setClass(switched, sub);
    auto plain = make<Widget>();
    EXPECT_EQ(switched->press(), "zr(widget press)");
    EXPECT_EQ(plain->press(), "widget press") << "the superclass keeps its own press";
    EXPECT_EQ(make<Base>()->press(), "base press");
    EXPECT_EQ(zrFunctionNames(sub), (std::vector<NSString>{"press", "zr_press"}));

    // A repeated swizzle does not swap back: the result and the two installed names stay as they
    // were.
    zr_swizzleMethod(sub, sel("press"), sel("zr_press"));
    EXPECT_EQ(switched->press(), "zr(widget press)") << "a second call changes nothing";
    EXPECT_EQ(zrFunctionNames(sub).size(), 2u);
}

TEST(ZRSwizzle, AClassThatDefinesTheOriginalLeavesItsAncestorsAlone) {
    // Widget defines press itself and inherits zr_press from Base.
    Class sub = freshSubclass(Widget::staticClass(), "_ZRTest_Owner");
    // Base's zr_press implementation is read first, so the test can show it is unchanged when sub
    // already has its own press.
    IMP basesReplacement = class_getMethodImplementation(Base::staticClass(), sel("zr_press"));
    Method own = class_getInstanceMethod(Widget::staticClass(), sel("press"));
    class_addMethod(sub, sel("press"), method_getImplementation(own), method_getTypeEncoding(own));
    zr_swizzleMethod(sub, sel("press"), sel("zr_press"));
    auto switched = make<Widget>();
    object_setClass(switched, sub);
    EXPECT_EQ(switched->press(), "zr(widget press)");
    EXPECT_EQ(class_getMethodImplementation(Base::staticClass(), sel("zr_press")), basesReplacement)
        << "Base's zr_press is untouched";
    EXPECT_EQ(make<Gizmo>()->press(), "widget press");
}

TEST(ZRSwizzle, SelectorsTheClassCannotAnswerChangeNothing) {
    Class sub = freshSubclass(Widget::staticClass(), "_ZRTest_Guard");
    // When the class cannot answer either selector, nothing is added to sub in either order.
    zr_swizzleMethod(sub, sel("press"), sel("noSuchMethod"));
    zr_swizzleMethod(sub, sel("noSuchMethod"), sel("press"));
    EXPECT_TRUE(zrFunctionNames(sub).empty());
}

TEST(ZRImplemented, OwnImplementationsBelowTheStopClass) {
    struct Case {
        Class cls;
        const char* selector;
        Class stop;
        bool expected;
    };
    // zr_implemented is true when the selector is defined by a class from cls upward, stopping
    // before stop. Gizmo's press comes from Widget, which is below Base, but is not counted when
    // Widget itself is the stop.
    for (auto c : std::vector<Case>{
             {Widget::staticClass(), "press", Base::staticClass(), true},
             {Gizmo::staticClass(), "press", Base::staticClass(), true},   // from Widget, below the stop
             {Gizmo::staticClass(), "zr_press", Base::staticClass(), false}, // only the stop class has it
             {Gizmo::staticClass(), "press", Widget::staticClass(), false},  // Widget is the stop
             {Base::staticClass(), "press", NSObject::staticClass(), true},
             {Gizmo::staticClass(), "fly", Base::staticClass(), false},
         }) {
        EXPECT_EQ(zr_implemented(c.cls, sel(c.selector), c.stop), c.expected)
            << class_getName(c.cls) << " " << c.selector << " stop " << class_getName(c.stop);
    }
}

TEST(ZRProperties, StringPropertiesAreDeclarationsOnly) {
    Class cls = freshSubclass(Gizmo::staticClass(), "_ZRTest_Props");
    // Adding the same name twice fails the second time. Only the property declaration is added,
    // with no accessor methods and no ivar.
    EXPECT_TRUE(zr_addStrPropertyForTargetClass(cls, "nickname"));
    EXPECT_FALSE(zr_addStrPropertyForTargetClass(cls, "nickname"));
    objc_property_t p = class_getProperty(cls, "nickname");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(property_getAttributes(p), "T@\"NSString\",C,N,V_nickname");
    EXPECT_TRUE(class_copyMethodList(cls).empty());
    EXPECT_TRUE(class_copyIvarList(cls).empty());
}

// π radians is 180 degrees, and 90 degrees is π/2. A round trip keeps −45.
TEST(ZRGeometry, AngleConversions) {
    EXPECT_DOUBLE_EQ(degreeFromRadian(3.141592653589793), 180);
    EXPECT_DOUBLE_EQ(radianFromDree(90), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(degreeFromRadian(radianFromDree(-45)), -45);
}

// Disguised reports Widget, so the ivar and property lists are Widget's own and leave out secret.
// For Gizmo, the function names are only its own accessors of extra.
TEST(ZRObjectRuntime, ListsFollowTheReportedClass) {
    auto disguised = make<Disguised>();
    EXPECT_EQ(ZR_Runtime::zr_ivars(disguised), (std::vector<NSString>{"_payload", "_level"}));
    EXPECT_EQ(ZR_Runtime::zr_properties(disguised), (std::vector<NSString>{"payload", "level"}));
    EXPECT_EQ(ZR_Runtime::zr_functionNames(make<Gizmo>()), (std::vector<NSString>{"extra", "setExtra:"}));
    auto viaRuntime = objc::send<std::vector<NSString>>(disguised.get(), sel("zr_ivars"));
    EXPECT_EQ(viaRuntime, ZR_Runtime::zr_ivars(disguised));
}

// Only ivars declared by the object's class itself are set. Widget's _payload stays empty, and an
// unknown name changes nothing.
TEST(ZRObjectRuntime, SetIvarSearchesTheClassItselfOnly) {
    auto gizmo = make<Gizmo>();
    auto value = NSNumber::numberWithInteger(7);
    ZR_Runtime::zr_setIvar(gizmo, "_extra", value);
    ZR_Runtime::zr_setIvar(gizmo, "_payload", value);  // Widget's, not Gizmo's own
    ZR_Runtime::zr_setIvar(gizmo, "_missing", value);
    EXPECT_EQ(gizmo->extra(), value);
    EXPECT_FALSE(gizmo->payload());
}

// The owner retains the attached value after the local reference ends, and releases it when the
// owner goes.
TEST(ZRObjectRuntime, AttachedObjectIsRetainedAndReleasedWithItsOwner) {
    Weak<NSNumber> weak;
    {
        auto owner = make<Widget>();
        {
            auto value = NSNumber::numberWithInteger(1);
            weak = value;
            objc::send<void>(owner.get(), sel("setZr_object:"), static_cast<NSObject*>(value.get()));
        }
        EXPECT_EQ(ZR_Runtime::zr_object(owner), weak.lock());
        EXPECT_TRUE(weak.lock());
    }
    EXPECT_FALSE(weak.lock());
}

}  // namespace
