/*
 * Tests the settings store built on property lists. A lookup checks command-line arguments first,
 * then the persistent file, then registered defaults, and an argument of the form -Key value is
 * parsed as an old-style property list when it looks like one. synchronize merges local changes
 * with the file on disk and writes the result. A malformed or too deeply nested file is reported
 * and ignored, then moved aside before the next save, and a failed save keeps unsaved changes for
 * a later try.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyListDepth.h"
#include "tests/platform/foundation/PropertyListTesting.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

using Value = NSPropertyListValue;
using Array = NSPropertyListValue::Array;
using Dictionary = NSPropertyListValue::Dictionary;
using testing_system::readText;
using testing_system::writeText;

// Each test gets a fresh temporary folder, and the settings file lives in its config subfolder,
// which synchronize creates when missing.
class NSUserDefaultsTest : public testing::Test {
protected:
    // Builds a new store over the same file on each call, so several instances can stand for
    // separate processes sharing one file; the first argument plays the program name.
    Ref<NSUserDefaults> defaults(std::vector<NSString> arguments = {"test"}) {
        return make<NSUserDefaults>(arguments, NSString(file));
    }

    testing_system::TemporaryDirectory folder;
    std::string file = folder / "config/com.velmo.test.plist";
};

TEST_F(NSUserDefaultsTest, ArgumentsOverPersistentOverRegistered) {
    std::filesystem::create_directories(folder / "config");
    ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(Dictionary{{"Both", "persistent"}, {"Stored", 7}},
                                                               NSString(file)));
    // Both the file and an argument set Both, so the argument must win; Registered shows that
    // arguments also beat registered defaults.
    auto d = defaults({"test", "-Both", "argument", "-Registered", "argument"});
    d->registerDefaults(Dictionary{{"Both", "registered"}, {"Stored", 1}, {"OnlyRegistered", true}});
    // A second registration adds keys without dropping those registered earlier.
    d->registerDefaults(Dictionary{{"Registered", "registered"}});

    EXPECT_EQ(d->objectForKey("Both"), Value("argument"));
    EXPECT_EQ(d->objectForKey("Registered"), Value("argument"));
    EXPECT_EQ(d->objectForKey("Stored"), Value(7));
    EXPECT_EQ(d->objectForKey("OnlyRegistered"), Value(true));
    EXPECT_FALSE(d->objectForKey("Missing"));

    // A change of the persistent domain does not hide an argument.
    d->setObject("changed", "Both");
    EXPECT_EQ(d->objectForKey("Both"), Value("argument"));
    // Removing the persistent value uncovers the registered default underneath, so Stored reads 1
    // rather than nothing.
    d->removeObjectForKey("Stored");
    EXPECT_EQ(d->objectForKey("Stored"), Value(1));
}

struct ArgumentCase {
    const char* text;
    Value expected;
};

TEST_F(NSUserDefaultsTest, ArgumentValuesAreReadByTheirForm) {
    // Only parenthesized lists, braced dictionaries, quoted strings and exactly YES or NO are
    // converted. Numbers stay text because the old-style form has none, and lowercase yes is not a
    // boolean. Unparsable text falls back to the raw string.
    const ArgumentCase cases[] = {
        {"(de, en)", Array{"de", "en"}},
        {"(\"zh-Hans\", en)", Array{"zh-Hans", "en"}},
        {"{host = \"127.0.0.1\"; port = 8443;}", Dictionary{{"host", "127.0.0.1"}, {"port", "8443"}}},
        {"\"a quoted text\"", "a quoted text"},
        {"YES", true},
        {"NO", false},
        {"yes", "yes"},
        {"42", "42"},
        {"-1", "-1"},
        {"plain text", "plain text"},
        {"(unclosed", "(unclosed"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        auto d = defaults({"test", "-Key", c.text});
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(d->objectForKey("Key"), c.expected) << c.text;
        // Only the unclosed list should print a report; every other form parses silently.
        EXPECT_EQ(report.empty(), std::string(c.text) != "(unclosed") << report;
    }
}

TEST_F(NSUserDefaultsTest, OnlySingleDashArgumentsWithAValueAreKeys) {
    // The first element is the program name even though it starts with a dash. A double dash or a
    // bare dash does not start a key, and a trailing key with no value is dropped.
    auto d = defaults({"-Program", "-A", "1", "--long", "x", "-", "y", "-Last"});
    EXPECT_EQ(d->objectForKey("A"), Value("1"));
    EXPECT_FALSE(d->objectForKey("Program"));  // the program itself
    EXPECT_FALSE(d->objectForKey("-long"));
    EXPECT_FALSE(d->objectForKey("Last"));
    EXPECT_FALSE(d->objectForKey(""));
}

TEST_F(NSUserDefaultsTest, TypedReadsConvert) {
    // Typed getters convert: "12" reads as 12, and both "true" and YES read as true. An integer
    // stored with setInteger reads as a bool and as its decimal string, and 1.5 truncates to the
    // integer 1.
    auto d = defaults({"test", "-Count", "12", "-Ratio", "0.25", "-Flag", "YES", "-Word", "true", "-Languages", "(de, en)"});
    d->setObject(Array{"de", 1}, "Mixed");
    d->setInteger(5, "Five");
    d->setDouble(1.5, "OneAndAHalf");

    EXPECT_EQ(d->integerForKey("Count"), 12);
    EXPECT_EQ(d->doubleForKey("Ratio"), 0.25);
    EXPECT_TRUE(d->boolForKey("Flag"));
    EXPECT_TRUE(d->boolForKey("Word"));
    EXPECT_TRUE(d->boolForKey("Five"));
    EXPECT_FALSE(d->boolForKey("Missing"));
    EXPECT_EQ(d->integerForKey("OneAndAHalf"), 1);
    EXPECT_EQ(d->stringForKey("Five"), std::optional<NSString>("5"));
    EXPECT_EQ(d->stringForKey("OneAndAHalf"), std::optional<NSString>("1.5"));
    // stringForKey refuses an array, and stringArrayForKey refuses an array holding a non-string
    // element.
    EXPECT_FALSE(d->stringForKey("Languages"));
    EXPECT_EQ(d->stringArrayForKey("Languages").value_or(std::vector<NSString>{}), (std::vector<NSString>{"de", "en"}));
    EXPECT_FALSE(d->stringArrayForKey("Mixed"));
    EXPECT_EQ(d->arrayForKey("Mixed").value_or(Array{}), (Array{"de", 1}));
    // arrayForKey refuses a scalar even though integerForKey reads the same key.
    EXPECT_FALSE(d->arrayForKey("Count"));
}

TEST_F(NSUserDefaultsTest, SynchronizeWritesAndMergesThePersistentFile) {
    // Two stores on one file: neither sees the other's changes until its own synchronize rereads
    // the file.
    auto first = defaults();
    auto second = defaults();
    first->setBool(true, "DebugMode");
    first->setObject("gone soon", "Removed");
    ASSERT_TRUE(first->synchronize());
    EXPECT_NE(readText(file).find("<key>DebugMode</key>"), std::string::npos);

    // The other instance sees the file after its own synchronize, and adds to it.
    EXPECT_FALSE(second->objectForKey("DebugMode"));
    second->setInteger(3, "Count");
    ASSERT_TRUE(second->synchronize());
    EXPECT_EQ(second->objectForKey("DebugMode"), Value(true));

    // The file now holds Removed from first's earlier save, so this synchronize must write the
    // removal rather than take the key back from disk.
    first->removeObjectForKey("Removed");
    ASSERT_TRUE(first->synchronize());
    EXPECT_EQ(NSPropertyListSerialization::propertyListWithContentsOfFile(NSString(file)),
              Value(Dictionary{{"DebugMode", true}, {"Count", 3}}));

    auto third = defaults();
    EXPECT_TRUE(third->boolForKey("DebugMode"));
    EXPECT_EQ(third->integerForKey("Count"), 3);
    EXPECT_TRUE(third->synchronize());  // nothing to write
}

TEST_F(NSUserDefaultsTest, MalformedFileIsReportedOnceAndKeptAside) {
    std::filesystem::create_directories(folder / "config");
    // The file is cut off mid-element so it cannot parse.
    writeText(file, "<plist><dict><key>Lost");
    testing::internal::CaptureStderr();
    auto d = defaults();
    EXPECT_FALSE(d->objectForKey("Lost"));
    EXPECT_TRUE(d->synchronize());  // nothing to write: the file stays
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "NSUserDefaults: " + file + ": malformed XML property list; its settings are ignored, and it is moved to " +
                          file + ".corrupt before the next save\n");
    // Reading alone leaves the bad file in place; only a later save moves it aside.
    EXPECT_EQ(readText(file), "<plist><dict><key>Lost");

    d->setBool(true, "Fresh");
    ASSERT_TRUE(d->synchronize());
    EXPECT_EQ(readText(file + ".corrupt"), "<plist><dict><key>Lost");
    EXPECT_EQ(NSPropertyListSerialization::propertyListWithContentsOfFile(NSString(file)), Value(Dictionary{{"Fresh", true}}));
}

// A settings file or an argument nested deeper than property lists may nest is reported and
// ignored like any malformed one: it once stopped every start of the program.
TEST_F(NSUserDefaultsTest, SettingsNestedTooDeepAreReportedAndIgnored) {
    std::filesystem::create_directories(folder / "config");
    std::string settings = "<plist><dict><key>Deep</key>";
    // Fifty thousand nested arrays go far past the limit, while the argument is exactly one level
    // over it.
    for (int i = 0; i < 50000; ++i) settings += "<array>";
    for (int i = 0; i < 50000; ++i) settings += "</array>";
    writeText(file, settings + "</dict></plist>");
    const std::string argument = std::string(kPropertyListMaximumDepth + 1, '(') + std::string(kPropertyListMaximumDepth + 1, ')');
    testing::internal::CaptureStderr();
    auto d = defaults({"test", "-Argument", NSString(argument)});
    const std::string report = testing::internal::GetCapturedStderr();
    const std::string tooDeep = "arrays and dictionaries nest deeper than " + std::to_string(kPropertyListMaximumDepth) +
                                " levels, the most a property list may have";
    EXPECT_FALSE(d->objectForKey("Deep"));
    // The too-deep argument is kept as its raw text, whereas the too-deep file's settings are
    // dropped.
    EXPECT_EQ(d->objectForKey("Argument"), Value(NSString(argument)));
    EXPECT_NE(report.find("NSUserDefaults: argument -Argument:1: " + tooDeep + "; the argument is taken as text\n"),
              std::string::npos) << report;
    EXPECT_NE(report.find("NSUserDefaults: " + file + ": " + tooDeep + "; its settings are ignored"), std::string::npos)
        << report;
}

TEST_F(NSUserDefaultsTest, FailedSynchronizeKeepsTheChanges) {
    // A regular file where the config folder belongs makes the save fail.
    writeText(folder / "config", "a file where the folder should be");
    testing::internal::CaptureStderr();
    auto d = defaults();
    d->setObject("kept", "Key");
    EXPECT_FALSE(d->synchronize());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(folder / "config"), std::string::npos);
    // The change survives the failure in memory, so the next synchronize can still write it once
    // the obstacle is gone.
    EXPECT_EQ(d->objectForKey("Key"), Value("kept"));

    std::filesystem::remove(folder / "config");
    EXPECT_TRUE(d->synchronize());
    // A fresh store reads the file, showing that the retried save reached the disk.
    EXPECT_EQ(defaults()->objectForKey("Key"), Value("kept"));
}

TEST_F(NSUserDefaultsTest, DefaultFileIsNamedAfterTheMainBundleInTheConfigFolder) {
    std::filesystem::create_directories(folder / "Foo.app/Contents");
    ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(Dictionary{{"CFBundleIdentifier", "com.velmo.installer"}},
                                                               NSString(folder / "Foo.app/Contents/Info.plist")));
    // The file name comes from the main bundle's CFBundleIdentifier.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(NSString(folder / "Foo.app")));
    {
        testing_system::ScopedEnvironment config("XDG_CONFIG_HOME", folder / "xdg");
        // An absolute XDG_CONFIG_HOME holds the file directly.
        EXPECT_EQ(NSUserDefaults::defaultPersistentDomainPath().UTF8String(), folder / "xdg/com.velmo.installer.plist");
    }
    {
        // A relative XDG_CONFIG_HOME is ignored in favour of .config under HOME.
        testing_system::ScopedEnvironment config("XDG_CONFIG_HOME", std::string("relative"));
        testing_system::ScopedEnvironment home("HOME", folder / "home");
        EXPECT_EQ(NSUserDefaults::defaultPersistentDomainPath().UTF8String(), folder / "home/.config/com.velmo.installer.plist");
    }
    // Clears the main bundle so later tests do not inherit it.
    NSBundle::setMainBundle(nullptr);
}

}  // namespace
