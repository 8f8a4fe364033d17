/*
 * Tests bundle handling on a temporary folder tree. It covers reading the information property
 * list, keeping one bundle per folder, finding resources in the resource folder and then in
 * localization folders ordered by the preferred languages, and looking up texts in .strings
 * tables. It also covers reporting malformed files to standard error and choosing the main bundle.
 * SetUp writes every file before opening the bundle, and preferLanguages swaps in user defaults
 * built from command-line style arguments. TearDown clears those defaults so languages chosen in
 * one test cannot leak into the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/platform/foundation/PropertyListTesting.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

using Dictionary = NSPropertyListValue::Dictionary;
using testing_system::writeText;

// Foo.app with English, German and a broken French localization, and a plain folder beside it.
class NSBundleTest : public testing::Test {
protected:
    // The French table's second entry lacks its closing semicolon, which the malformed-table test
    // relies on. Only the German folder holds OnlyGerman.txt and an Other table.
    void SetUp() override {
        std::string resources = folder / "Foo.app/Contents/Resources";
        for (const char* lproj : {"/en.lproj", "/de.lproj", "/fr.lproj"}) std::filesystem::create_directories(resources + lproj);
        std::filesystem::create_directories(folder / "Plain");
        ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(
            Dictionary{{"CFBundleIdentifier", "com.velmo.test"}, {"CFBundleName", "Foo"}},
            NSString(folder / "Foo.app/Contents/Info.plist")));
        writeText(resources + "/en.lproj/Localizable.strings", "\"Hello\" = \"Hello\";\n\"OnlyEnglish\" = \"Only English\";\n");
        writeText(resources + "/de.lproj/Localizable.strings", "/* German */\n\"Hello\" = \"Hallo\";\n");
        writeText(resources + "/de.lproj/Other.strings", "\"k\" = \"anderer Text\";");
        writeText(resources + "/de.lproj/OnlyGerman.txt", "");
        writeText(resources + "/fr.lproj/Localizable.strings", "\"Hello\" = \"Bonjour\";\n\"Bye\" = \"Au revoir\"\n");
        writeText(resources + "/image.png", "");
        app = NSBundle::bundleWithPath(NSString(folder / "Foo.app"));
        ASSERT_TRUE(app);
    }
    void TearDown() override { NSUserDefaults::setStandardUserDefaults(nullptr); }

    // Makes `languages` (old-style text, as on a command line) the preferred languages.
    void preferLanguages(const char* languages) {
        std::vector<NSString> arguments{"test", "-AppleLanguages", languages};
        NSUserDefaults::setStandardUserDefaults(make<NSUserDefaults>(arguments, NSString(folder / "defaults.plist")));
    }

    // Returns "(none)" for a missing path so that failures print as readable text in EXPECT_EQ.
    std::string resource(const char* name, const char* type) {
        auto path = app->pathForResource(name, type);
        return path ? path->UTF8String() : "(none)";
    }

    testing_system::TemporaryDirectory folder;
    Ref<NSBundle> app;
};

// A folder with Contents/Info.plist uses Contents/Resources as its resource path. A plain folder
// is its own resource path and reads as an empty dictionary with no identifier. The development
// localization is "en" although the written Info.plist names none.
TEST_F(NSBundleTest, InformationDictionaryOfAnApplicationBundle) {
    EXPECT_EQ(app->bundlePath().UTF8String(), folder / "Foo.app");
    EXPECT_EQ(app->resourcePath().UTF8String(), folder / "Foo.app/Contents/Resources");
    EXPECT_EQ(app->bundleIdentifier(), std::optional<NSString>("com.velmo.test"));
    EXPECT_EQ(app->objectForInfoDictionaryKey("CFBundleName"), NSPropertyListValue("Foo"));
    EXPECT_FALSE(app->objectForInfoDictionaryKey("CFBundleVersion"));
    EXPECT_EQ(app->developmentLocalization().UTF8String(), "en");

    auto plain = NSBundle::bundleWithPath(NSString(folder / "Plain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->resourcePath().UTF8String(), folder / "Plain");
    EXPECT_TRUE(plain->infoDictionary().isDictionary());
    EXPECT_TRUE(plain->infoDictionary().dictionary().empty());
    EXPECT_FALSE(plain->bundleIdentifier());
}

TEST_F(NSBundleTest, MalformedInformationIsReportedOnceAndReadsEmpty) {
    std::filesystem::create_directories(folder / "Broken.app/Contents");
    writeText(folder / "Broken.app/Contents/Info.plist", "<plist><dict><key>CFBundleName</key>");
    auto broken = NSBundle::bundleWithPath(NSString(folder / "Broken.app"));
    ASSERT_TRUE(broken);
    // The capture spans two queries, so the exact single-line report shows the malformed file is
    // reported once, not once per query.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(broken->bundleIdentifier());
    EXPECT_TRUE(broken->infoDictionary().dictionary().empty());
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "NSBundle: " + folder / "Broken.app/Contents/Info.plist" +
                          ": malformed XML property list; the bundle has no information dictionary\n");
}

TEST_F(NSBundleTest, BundlesExistOncePerFolder) {
    // A trailing slash names the same folder, so the same object comes back. A missing path and a
    // regular file both give nil.
    EXPECT_EQ(NSBundle::bundleWithPath(NSString(folder / "Foo.app/")), app);
    EXPECT_FALSE(NSBundle::bundleWithPath(NSString(folder / "Missing.app")));
    EXPECT_FALSE(NSBundle::bundleWithPath(NSString(folder / "Foo.app/Contents/Resources/image.png")));
}

TEST_F(NSBundleTest, ResourcesAreFoundInTheResourceFolderThenTheLocalizations) {
    // "de-DE" reaches the "de" folder, with English after it. An .lproj folder is itself found in
    // Resources whatever the language, and an empty type takes the name with its extension.
    // OnlyGerman.txt is found only while German is preferred.
    preferLanguages("(de-DE, en)");
    std::string resources = folder / "Foo.app/Contents/Resources";
    EXPECT_EQ(app->localizationSearchOrder(), (std::vector<NSString>{"de", "en"}));
    EXPECT_EQ(resource("image", "png"), resources + "/image.png");
    EXPECT_EQ(resource("image.png", ""), resources + "/image.png");
    EXPECT_EQ(resource("de", "lproj"), resources + "/de.lproj");
    EXPECT_EQ(resource("fr", "lproj"), resources + "/fr.lproj");
    EXPECT_EQ(resource("OnlyGerman", "txt"), resources + "/de.lproj/OnlyGerman.txt");
    EXPECT_EQ(resource("Localizable", "strings"), resources + "/de.lproj/Localizable.strings");
    EXPECT_EQ(resource("missing", "png"), "(none)");

    preferLanguages("(en)");
    EXPECT_EQ(resource("OnlyGerman", "txt"), "(none)");
    EXPECT_EQ(resource("Localizable", "strings"), resources + "/en.lproj/Localizable.strings");
}

struct LookupCase {
    const char* languages;
    const char* key;
    const char* value;
    const char* table;
    const char* expected;
};

TEST_F(NSBundleTest, ApplicationBundleTextsFollowThePreferredLanguages) {
    // "de_AT" also reaches the de table. A nonempty value replaces the key as the fallback text.
    // Tables under other names, such as Other, follow the same language order, and when the chosen
    // localization lacks the table, the key itself comes back.
    const LookupCase cases[] = {
        {"(de-DE, en)", "Hello", "", "", "Hallo"},
        {"(de_AT)", "Hello", "", "Localizable", "Hallo"},
        {"(ja, en)", "Hello", "", "", "Hello"},
        {"(ja)", "Hello", "", "", "Hello"},  // the development region comes last
        {"(de-DE, en)", "OnlyEnglish", "", "", "OnlyEnglish"},  // the German table answers alone
        {"(de-DE, en)", "Missing", "Fallback", "", "Fallback"},
        {"(de-DE, en)", "k", "", "Other", "anderer Text"},
        {"(en)", "k", "", "Other", "k"},  // no English table Other
    };
    for (const auto& c : cases) {
        // The preferences are replaced for each case, so the cases do not depend on their order.
        preferLanguages(c.languages);
        EXPECT_EQ(app->localizedStringForKey(c.key, c.value, c.table).UTF8String(), c.expected)
            << c.languages << " " << c.key;
    }
}

TEST_F(NSBundleTest, LocalizationFolderBundlesReadTheirOwnTables) {
    preferLanguages("(en)");
    // A bundle opened on the de.lproj folder reads its own tables even while English is preferred.
    // It gives the key back for entries it lacks, without consulting the English table.
    auto german = NSBundle::bundleWithPath(*app->pathForResource("de", "lproj"));
    ASSERT_TRUE(german);
    EXPECT_EQ(german->localizedStringForKey("Hello", "", "").UTF8String(), "Hallo");
    EXPECT_EQ(german->localizedStringForKey("OnlyEnglish", "", "").UTF8String(), "OnlyEnglish");
    EXPECT_EQ(german->localizedStringForKey("k", "", "Other").UTF8String(), "anderer Text");
}

TEST_F(NSBundleTest, MalformedTableIsReportedOnceAndYieldsKeys) {
    auto french = NSBundle::bundleWithPath(NSString(folder / "Foo.app/Contents/Resources/fr.lproj"));
    ASSERT_TRUE(french);
    // Both lookups run inside one capture, so a single report line shows the broken table is
    // parsed and reported once. "Hello" is defined ahead of the bad entry yet still falls back to
    // its key, so a table with an error yields no entries at all.
    testing::internal::CaptureStderr();
    EXPECT_EQ(french->localizedStringForKey("Hello", "", "").UTF8String(), "Hello");
    EXPECT_EQ(french->localizedStringForKey("Bye", "", "").UTF8String(), "Bye");
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "NSBundle: " + folder / "Foo.app/Contents/Resources/fr.lproj/Localizable.strings" +
                          ":2: expected ';' after value; its texts fall back to their keys\n");
}

TEST(NSBundle, ProgramsInsideABundleBelongToIt) {
    // A program inside Contents/MacOS belongs to the folder holding Contents. Any other program
    // belongs to its own folder, even one named MacOS with no Contents above it.
    EXPECT_EQ(NSBundle::bundlePathOfProgram("/opt/X.app/Contents/MacOS/X").UTF8String(), "/opt/X.app");
    EXPECT_EQ(NSBundle::bundlePathOfProgram("/build/tests/test_foundation").UTF8String(), "/build/tests");
    EXPECT_EQ(NSBundle::bundlePathOfProgram("/opt/MacOS/X").UTF8String(), "/opt/MacOS");
}

TEST_F(NSBundleTest, MainBundleIsTheProgramFolderUnlessSet) {
    char program[PATH_MAX];
    // /proc/self/exe gives the running program's path. readlink adds no terminating NUL, so the
    // returned length n builds the string. setMainBundle(nullptr) later returns to this default.
    ssize_t n = ::readlink("/proc/self/exe", program, sizeof program);
    ASSERT_GT(n, 0);
    std::string programFolder = std::filesystem::path(std::string(program, n)).parent_path();
    EXPECT_EQ(NSBundle::mainBundle()->bundlePath().UTF8String(), programFolder);

    NSBundle::setMainBundle(app);
    EXPECT_EQ(NSBundle::mainBundle(), app);
    NSBundle::setMainBundle(nullptr);
    EXPECT_EQ(NSBundle::mainBundle()->bundlePath().UTF8String(), programFolder);
}

}  // namespace
