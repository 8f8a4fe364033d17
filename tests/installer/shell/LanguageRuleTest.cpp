// The language of the installer's texts: the first preferred language's code picks the table,
// Chinese and languages without a table read English, and no list at all leaves the choice to the
// bundle's own search.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "installer/shell/localized.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/support/TemporaryBundle.h"

namespace {

class LanguageRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeTable("", "\"Greeting\" = \"top\";\n");
        writeTable("en.lproj", "\"Greeting\" = \"Hello\";\n\"Only_English\" = \"English only\";\n");
        writeTable("de.lproj", "\"Greeting\" = \"Hallo\";\n");
        writeTable("zh.lproj", "\"Greeting\" = \"你好\";\n");
        NSBundle::setMainBundle(bundle.bundle());
    }
    void TearDown() override {
        NSBundle::setMainBundle(nullptr);
        NSUserDefaults::setStandardUserDefaults(nullptr);
    }
    void writeTable(const std::string& folder, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(bundle.resources()) / folder;
        std::filesystem::create_directories(path);
        std::ofstream(path / "Localizable.strings") << text;
    }
    static void prefer(const std::vector<std::string>& languageArgument) {
        std::vector<NSString> arguments{"test"};
        for (const std::string& argument : languageArgument) arguments.emplace_back(argument);
        NSUserDefaults::setStandardUserDefaults(make<NSUserDefaults>(arguments, NSString()));
    }
    TemporaryBundle bundle;
};

TEST_F(LanguageRuleTest, TheFirstPreferredLanguagePicksTheTable) {
    struct Case {
        std::vector<std::string> arguments;  // "-AppleLanguages" and its old-style array, or none
        const char* greeting;
    };
    for (const Case& c : std::vector<Case>{
             {{"-AppleLanguages", "(de-DE, en)"}, "Hallo"},
             {{"-AppleLanguages", "(de)"}, "Hallo"},
             {{"-AppleLanguages", "(en-GB, de)"}, "Hello"},
             // Chinese first reads English even where a Chinese table exists.
             {{"-AppleLanguages", "(zh-Hans, de)"}, "Hello"},
             {{"-AppleLanguages", "(zh_TW)"}, "Hello"},
             {{"-AppleLanguages", "(fr-FR, de)"}, "Hello"},
             {{"-AppleLanguages", "()"}, "Hello"},
             // No list, or one that is not all strings: the bundle's own lookup.
             {{}, "top"},
             {{"-AppleLanguages", "(de, (nested))"}, "top"},
         }) {
        prefer(c.arguments);
        EXPECT_EQ(NSString(c.greeting), localized("Greeting"))
            << (c.arguments.empty() ? std::string("no list") : c.arguments.back());
    }
}

TEST_F(LanguageRuleTest, AKeyMissingFromTheChosenTableReadsAsTheKey) {
    prefer({"-AppleLanguages", "(de)"});
    EXPECT_EQ(NSString("Only_English"), localized("Only_English"));
    prefer({"-AppleLanguages", "(en)"});
    EXPECT_EQ(NSString("English only"), localized("Only_English"));
}

}  // namespace
