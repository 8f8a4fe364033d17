/*
 * Exercises key-value coding on classes declared with the runtime's property and ivar macros.
 * NSSetValueForKey finds a setter by key name, or falls back to the ivar with a leading
 * underscore, and converts the variant it is given to the stored type. NSValueForKey reads the
 * value back into a variant whose alternative follows the stored type, so float widens to double
 * and enums and unsigned shorts come back as NSInteger. Unknown keys, values that cannot convert
 * and objects of the wrong class all surface as exceptions, while a nil target is ignored. The
 * last two tests check NSValue type encodings and NSNumber equality across kinds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/NSKeyValueCoding.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSValue.h"

namespace {

// The long long underlying type is what lets alignment be set and read as an NSInteger. For
// example, 2 becomes Center and Right reads back as 1.
enum class Alignment : long long { Left = 0, Right = 1, Center = 2 };

// A control-like class whose properties an interface file would set by name.
class Gadget : public NSObject {
    OBJC_CLASS(Gadget, NSObject)
public:
    OBJC_PROPERTY(NSString, title, setTitle)
    OBJC_PROPERTY(bool, enabled, setEnabled)
    OBJC_PROPERTY(double, progress, setProgress)
    OBJC_PROPERTY(Alignment, alignment, setAlignment)
    OBJC_PROPERTY(float, scale, setScale)
    OBJC_PROPERTY(CGRect, frame, setFrame)
    OBJC_PROPERTY(Ref<NSNumber>, badge, setBadge)
    OBJC_PROPERTY_CUSTOM_SETTER(int, clicks, setClicks)
    int setterCalls = 0;
};
OBJC_CLASS_IMPLEMENTATION(Gadget);
// Counting calls lets the test tell the named setter path apart from a direct write to the ivar.
void Gadget::setClicksImpl(int value) {
    ++setterCalls;
    _clicks = value;
}

// Storage without accessor methods: values go to the ivars directly.
class Plain : public NSObject {
    OBJC_CLASS(Plain, NSObject)
public:
    OBJC_IVAR(NSString, _name)
    OBJC_IVAR(double, _ratio)
    OBJC_IVAR(float, _weight)
    OBJC_IVAR(unsigned short, _count)
    OBJC_IVAR(bool, _hidden)
};
OBJC_CLASS_IMPLEMENTATION(Plain);

TEST(KeyValueCoding, SettersAreFoundByNameAndValuesConverted) {
    auto g = make<Gadget>();
    auto badge = NSNumber::numberWithInteger(3);
    NSSetValueForKey(g, NSString("Install"), "title");
    NSSetValueForKey(g, true, "enabled");
    // An integer is converted for the double property, so 1 becomes 1.0. For alignment, 2 becomes
    // the enum value Center.
    NSSetValueForKey(g, NSInteger(1), "progress");
    NSSetValueForKey(g, NSInteger(2), "alignment");
    // A double is stored into the float property. 0.5 is exact in both types, so the equality
    // check below is exact.
    NSSetValueForKey(g, 0.5, "scale");
    NSSetValueForKey(g, CGRectMake(1, 2, 3, 4), "frame");
    NSSetValueForKey(g, Ref<NSObject>(badge), "badge");
    NSSetValueForKey(g, NSInteger(7), "clicks");

    EXPECT_EQ(g->title(), NSString("Install"));
    EXPECT_TRUE(g->enabled());
    EXPECT_EQ(g->progress(), 1.0);
    EXPECT_EQ(g->alignment(), Alignment::Center);
    EXPECT_EQ(g->scale(), 0.5f);
    EXPECT_EQ(g->frame(), CGRectMake(1, 2, 3, 4));
    EXPECT_EQ(g->badge(), badge);
    EXPECT_EQ(g->clicks(), 7);
    EXPECT_EQ(g->setterCalls, 1) << "the class's own setter runs";

    // An empty monostate clears an object property to nil.
    NSSetValueForKey(g, std::monostate{}, "badge");
    EXPECT_FALSE(g->badge());
}

TEST(KeyValueCoding, ValuesAreReadBackByName) {
    auto g = make<Gadget>();
    g->setTitle("Retry");
    g->setProgress(0.25);
    g->setAlignment(Alignment::Right);
    g->setFrame(CGRectMake(0, 0, 10, 20));
    EXPECT_EQ(std::get<NSString>(NSValueForKey(g, "title")), NSString("Retry"));
    EXPECT_EQ(std::get<double>(NSValueForKey(g, "progress")), 0.25);
    EXPECT_EQ(std::get<NSInteger>(NSValueForKey(g, "alignment")), 1);
    EXPECT_EQ(std::get<CGRect>(NSValueForKey(g, "frame")), CGRectMake(0, 0, 10, 20));
    // A nil object property is still read back as the Ref<NSObject> alternative, holding nothing.
    EXPECT_FALSE(std::get<Ref<NSObject>>(NSValueForKey(g, "badge")));
}

TEST(KeyValueCoding, IvarsServeWhenThereIsNoAccessor) {
    auto p = make<Plain>();
    // This confirms the runtime registered the ivar under its underscored name, which the lookup
    // for the key ratio relies on.
    ASSERT_NE(class_getInstanceVariable(Plain::staticClass(), "_ratio"), nullptr);
    NSSetValueForKey(p, NSString("pixo"), "name");
    NSSetValueForKey(p, 0.75, "ratio");
    EXPECT_EQ(p->_name, NSString("pixo"));
    EXPECT_EQ(p->_ratio, 0.75);
    EXPECT_EQ(std::get<NSString>(NSValueForKey(p, "name")), NSString("pixo"));
    // Every scalar type that can be set by name can be read back by name.
    NSSetValueForKey(p, 0.5, "weight");
    // 65535 is the largest unsigned short, so it is stored without wrapping and reads back
    // unchanged.
    NSSetValueForKey(p, NSInteger(65535), "count");
    NSSetValueForKey(p, true, "hidden");
    EXPECT_EQ(p->_weight, 0.5f);
    EXPECT_EQ(std::get<double>(NSValueForKey(p, "weight")), 0.5);
    EXPECT_EQ(std::get<NSInteger>(NSValueForKey(p, "count")), 65535);
    EXPECT_TRUE(std::get<bool>(NSValueForKey(p, "hidden")));
    EXPECT_EQ(std::get<double>(NSValueForKey(p, "ratio")), 0.75);
}

TEST(KeyValueCoding, UnknownKeysAndWrongValuesAreClearErrors) {
    auto g = make<Gadget>();
    try {
        NSSetValueForKey(g, true, "colour");
        FAIL();
    } catch (const NSUnknownKeyException& e) {
        EXPECT_NE(std::string(e.what()).find("not key value coding-compliant for the key colour"), std::string::npos);
    }
    EXPECT_THROW(NSValueForKey(g, "colour"), NSUnknownKeyException);
    // A point cannot become a double, and a string cannot become a rect; both are rejected as
    // invalid values.
    EXPECT_THROW(NSSetValueForKey(g, CGPointMake(1, 1), "progress"), NSInvalidValueException);
    EXPECT_THROW(NSSetValueForKey(g, NSString("x"), "frame"), NSInvalidValueException);
    // An object of the wrong class for an object property fails with the runtime's BadSend, not
    // with NSInvalidValueException.
    EXPECT_THROW(NSSetValueForKey(g, Ref<NSObject>(NSValue::valueWithPoint({})), "badge"), objc::BadSend);
    // A null target does nothing, even for a key that no class has.
    EXPECT_NO_THROW(NSSetValueForKey(nullptr, true, "anything"));
}

TEST(Boxes, ValuesKeepTheirEncodings) {
    struct Case {
        Ref<NSValue> value;
        const char* type;
    };
    // Encodings are Objective-C type strings: d for double, Q for unsigned 64-bit, and nested
    // structs spelled out in full.
    for (auto& c : std::vector<Case>{
             {NSValue::valueWithPoint({1, 2}), "{CGPoint=dd}"},
             {NSValue::valueWithRect({{1, 2}, {3, 4}}), "{CGRect={CGPoint=dd}{CGSize=dd}}"},
             {NSValue::valueWithRange({1, 2}), "{_NSRange=QQ}"},
         }) {
        EXPECT_STREQ(c.value->objCType(), c.type);
    }
    auto point = NSValue::valueWithPoint({1.5, -2});
    EXPECT_EQ(point->pointValue(), CGPointMake(1.5, -2));
    EXPECT_EQ(point->rectValue(), CGRectZero) << "a value read as another type gives zero";
    EXPECT_TRUE(point->isEqual(NSValue::valueWithPoint({1.5, -2})));
    // Equality compares the type as well as the bytes, so a point and a size holding the same two
    // doubles differ.
    EXPECT_FALSE(point->isEqual(NSValue::valueWithSize({1.5, -2})));
}

TEST(Boxes, NumbersCompareByValueAndDescribeThemselves) {
    EXPECT_TRUE(NSNumber::numberWithInteger(1)->isEqual(NSNumber::numberWithDouble(1.0)));
    EXPECT_TRUE(NSNumber::numberWithBool(true)->isEqual(NSNumber::numberWithInteger(1)));
    // -1 and the all-ones unsigned value share a bit pattern but compare unequal, so comparison is
    // by numeric value.
    EXPECT_FALSE(NSNumber::numberWithInteger(-1)->isEqual(NSNumber::numberWithUnsignedInteger(~0ull)));
    EXPECT_EQ(NSNumber::numberWithDouble(0.1)->description(), "0.1");
    EXPECT_EQ(NSNumber::numberWithInteger(-5)->description(), "-5");
    // Converting 2.75 to an integer drops the fraction and gives 2.
    EXPECT_EQ(NSNumber::numberWithDouble(2.75)->integerValue(), 2);
}

}  // namespace
