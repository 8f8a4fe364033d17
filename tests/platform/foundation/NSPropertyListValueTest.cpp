/*
 * Checks the property list value type. Typed accessors answer an empty or zero value when asked
 * for another type, and numeric kinds convert to each other on read. Dictionary lookups return
 * null or an empty optional for absent or mistyped keys. Equality needs the same kind and
 * recursively equal content.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSPropertyListValue.h"
#include "tests/platform/foundation/PropertyListTesting.h"

namespace {

using Value = NSPropertyListValue;
using Array = NSPropertyListValue::Array;
using Dictionary = NSPropertyListValue::Dictionary;

TEST(NSPropertyListValue, AccessorsAnswerTheirTypeOrEmpty) {
    Value text("Velmo");
    EXPECT_TRUE(text.isString());
    EXPECT_EQ(text.string().UTF8String(), "Velmo");
    EXPECT_TRUE(text.array().empty());
    EXPECT_TRUE(text.dictionary().empty());
    EXPECT_EQ(text.integerValue(), 0);
    EXPECT_FALSE(text.boolValue());

    Value none;
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.string().isEmpty());
    EXPECT_TRUE(none.data().empty());
    EXPECT_EQ(none.date(), Value::Date{});

    // Numbers convert among themselves.
    EXPECT_EQ(Value(true).integerValue(), 1);
    // Conversion to integer truncates toward zero: 2.9 reads as 2, and true reads as 1.
    EXPECT_EQ(Value(2.9).integerValue(), 2);
    EXPECT_EQ(Value(-3).doubleValue(), -3.0);
    EXPECT_TRUE(Value(0.5).boolValue());
    EXPECT_FALSE(Value(0).boolValue());
}

TEST(NSPropertyListValue, DictionaryLookups) {
    Value info = Dictionary{{"CFBundleIdentifier", "com.velmo.installer"}, {"CFBundleVersion", 8}};
    ASSERT_NE(info.objectForKey("CFBundleVersion"), nullptr);
    EXPECT_EQ(*info.objectForKey("CFBundleVersion"), Value(8));
    EXPECT_EQ(info.objectForKey("Missing"), nullptr);
    EXPECT_EQ(info.stringForKey("CFBundleIdentifier"), std::optional<NSString>("com.velmo.installer"));
    EXPECT_FALSE(info.stringForKey("CFBundleVersion"));  // not a string
    // A keyed lookup on a value that is not a dictionary answers null instead of failing.
    EXPECT_EQ(Value("text").objectForKey("CFBundleVersion"), nullptr);
}

TEST(NSPropertyListValue, EqualityComparesTypeAndContent) {
    Value list = Array{"a", Dictionary{{"k", Array{1, 2}}}};
    Value copy = list;
    EXPECT_EQ(copy, list);
    EXPECT_EQ(list, (Value(Array{"a", Dictionary{{"k", Array{1, 2}}}})));
    EXPECT_NE(list, (Value(Array{"a", Dictionary{{"k", Array{1, 3}}}})));
    // Equality does not convert between kinds: an integer, a double and a bool holding the same
    // number are three different values.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(Array{}), Value(Dictionary{}));
    EXPECT_EQ(Value(Value::Bytes{1, 2}), Value(Value::Bytes{1, 2}));
}

}  // namespace
