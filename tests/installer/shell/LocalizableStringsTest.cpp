#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSAttributedString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/StringsFileReader.h"
#include "platform/text/NSFont.h"
#include "platform/text/NSStringDrawing.h"
#include "tests/support/InstallerFonts.h"
#include "tests/support/TestPaths.h"

// The installer's string tables, read by the reader the bundle uses: every language has the
// English keys, its formats take the same arguments, its links are https URLs and its texts fit
// the places the screens give them.

namespace {

using Table = StringsFileReader::Table;

std::optional<Table> readTable(const std::string& language, std::string* error) {
    Ref<NSError> readError;
    auto table = StringsFileReader::tableWithContentsOfFile(
        zrtest::sourceDir() + "/installer/resources/bundle/" + language + ".lproj/Localizable.strings", &readError);
    if (!table && readError) *error = readError->description();
    return table;
}

// The "%@" conversions of a format, and how many conversions of other kinds ("%d", "%1$@", a lone
// "%") it holds besides: the screens pass strings only, in order.
struct Conversions {
    int strings = 0;
    int others = 0;
};

Conversions conversionsIn(const NSString& format) {
    Conversions found;
    const std::u16string& units = format.units();
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] != u'%') continue;
        const char16_t next = i + 1 < units.size() ? units[i + 1] : 0;
        if (next == u'%') {
            ++i;
        } else if (next == u'@') {
            ++found.strings;
            ++i;
        } else {
            ++found.others;
        }
    }
    return found;
}

int occurrences(const NSString& text, const NSString& search) {
    int count = 0;
    NSString rest = text;
    for (NSRange found = rest.rangeOfString(search); found.location != NSNotFound; found = rest.rangeOfString(search)) {
        ++count;
        rest = rest.substringFromIndex(found.location + found.length);
    }
    return count;
}

// Every key the screens look up, with the number of string arguments it takes as a format.
struct KeyUse {
    const char* key;
    int arguments;
};

const std::vector<KeyUse>& keysTheScreensUse() {
    static const std::vector<KeyUse> keys = {
        {"Application_Name", 0},
        {"Application_Introlduction", 0},
        {"Agree_item", 0},
        {"Agree_URL", 0},
        {"Agree_Alert_Title", 0},
        {"Alert_Existed_Should_Replace", 1},
        {"Alert_Downloading_Forbid_Close", 1},
        {"Alert_Existed_Delete_Manually", 2},
        {"Application_Advertise_Name1", 0},
        {"Application_Advertise_Name2", 0},
        {"Application_Advertise_Name3", 0},
        {"Application_Advertise_Name4", 0},
        {"Application_Advertise_Describe1", 0},
        {"Application_Advertise_Describe2", 0},
        {"Application_Advertise_Describe3", 0},
        {"Application_Advertise_Describe4", 0},
        {"Button_Install", 0},
        {"Button_Cancel", 0},
        {"Button_Ok", 0},
        {"Button_Replace", 0},
        {"Button_Yes", 0},
        {"Button_No", 0},
        {"Button_Try_Again", 0},
        {"Progress_Downloading", 0},
        {"Progress_Installing", 0},
        {"Install_Failed_Name", 0},
        {"Install_Error_No_NetWork", 0},
        {"Install_Error_No_Enough_Space", 0},
        {"Install_Error_Msg", 1},
        {"Contact_US", 0},
        {"Contact_US_URL", 0},
    };
    return keys;
}

TEST(EnglishStrings, HoldEveryKeyTheScreensUseWithItsArguments) {
    std::string error;
    const auto english = readTable("en", &error);
    ASSERT_TRUE(english) << error;
    for (const KeyUse& use : keysTheScreensUse()) {
        const auto entry = english->find(use.key);
        ASSERT_TRUE(entry != english->end()) << "no text for " << use.key;
        EXPECT_FALSE(entry->second.stringByTrimmingWhitespace().isEmpty()) << use.key;
        EXPECT_EQ(conversionsIn(entry->second).strings, use.arguments) << use.key;
    }
}

// One language's table beside the English one.
class LanguageTable : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        auto englishTable = readTable("en", &error);
        ASSERT_TRUE(englishTable) << error;
        english = std::move(*englishTable);
        auto own = readTable(GetParam(), &error);
        ASSERT_TRUE(own) << error;
        table = std::move(*own);
    }

    // The text under key; empty when the key is missing (which HasTheEnglishKeysAndNoOthers names).
    NSString text(const char* key) const {
        const auto entry = table.find(key);
        return entry == table.end() ? NSString() : entry->second;
    }

    Table english;
    Table table;
};

TEST_P(LanguageTable, HasTheEnglishKeysAndNoOthers) {
    std::vector<std::string> missing, extra, empty;
    for (const auto& [key, value] : english)
        if (!table.count(key)) missing.push_back(key.UTF8String());
    for (const auto& [key, value] : table) {
        if (!english.count(key)) extra.push_back(key.UTF8String());
        if (value.stringByTrimmingWhitespace().isEmpty()) empty.push_back(key.UTF8String());
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(extra, std::vector<std::string>{});
    EXPECT_EQ(empty, std::vector<std::string>{});
    // The product keeps its name in every language.
    EXPECT_EQ(text("Application_Name").UTF8String(), "Velmo Pixo");
}

TEST_P(LanguageTable, FormatsTakeTheEnglishArgumentsAndNothingElse) {
    for (const auto& [key, englishValue] : english) {
        const auto entry = table.find(key);
        if (entry == table.end()) continue;
        const Conversions expected = conversionsIn(englishValue);
        const Conversions found = conversionsIn(entry->second);
        EXPECT_EQ(found.strings, expected.strings) << key.UTF8String() << ": " << entry->second.UTF8String();
        // A text used as a format must not hold another conversion, which would take an argument.
        if (expected.strings > 0) {
            EXPECT_EQ(found.others, 0) << key.UTF8String() << ": " << entry->second.UTF8String();
        }
    }
}

TEST_P(LanguageTable, TheGeneralErrorHoldsItsOwnContactTextOnce) {
    // The failure screen links the first occurrence of the contact text in the formatted message.
    const NSString contact = text("Contact_US");
    ASSERT_FALSE(contact.isEmpty());
    const NSString message = NSString::stringWithFormat(text("Install_Error_Msg"), text("Application_Name"));
    EXPECT_EQ(occurrences(message, contact), 1) << message.UTF8String();
    EXPECT_FALSE(message.containsString("%@")) << message.UTF8String();
}

TEST_P(LanguageTable, LinksAreHttpsURLs) {
    for (const char* key : {"Agree_URL", "Contact_US_URL"}) {
        const Ref<NSURL> url = NSURL::URLWithString(text(key));
        ASSERT_TRUE(url) << key << ": " << text(key).UTF8String();
        EXPECT_EQ(url->scheme().UTF8String(), "https") << key;
        ASSERT_TRUE(url->host()) << key;
        EXPECT_FALSE(url->host()->isEmpty()) << key;
    }
}

// The places the screens give the texts: width in points, face and size, and the lines allowed.
struct Place {
    const char* key;
    const char* face;
    CGFloat size;
    CGFloat width;
    int lines;
};

// A button's title keeps this much of the button's width free on each side.
constexpr CGFloat buttonMargin = 12;

const std::vector<Place>& places() {
    static const std::vector<Place> all = {
        {"Button_Install", "Poppins-SemiBold", 16, 200 - 2 * buttonMargin, 1},
        {"Button_Try_Again", "Poppins-SemiBold", 16, 200 - 2 * buttonMargin, 1},
        {"Button_Cancel", "Poppins-SemiBold", 12, 110 - 2 * buttonMargin, 1},
        {"Button_Ok", "Poppins-SemiBold", 12, 110 - 2 * buttonMargin, 1},
        {"Button_Replace", "Poppins-SemiBold", 12, 110 - 2 * buttonMargin, 1},
        {"Button_Yes", "Poppins-SemiBold", 12, 110 - 2 * buttonMargin, 1},
        {"Button_No", "Poppins-SemiBold", 12, 110 - 2 * buttonMargin, 1},
        // The agreement line, one line beside its check mark.
        {"Agree_item", "Poppins-Regular", 14, 400, 1},
        {"Application_Advertise_Name1", "Poppins-Medium", 14, 640, 1},
        {"Application_Advertise_Name2", "Poppins-Medium", 14, 640, 1},
        {"Application_Advertise_Name3", "Poppins-Medium", 14, 640, 1},
        {"Application_Advertise_Name4", "Poppins-Medium", 14, 640, 1},
        {"Application_Advertise_Describe1", "Poppins-Regular", 14, 640, 2},
        {"Application_Advertise_Describe2", "Poppins-Regular", 14, 640, 2},
        {"Application_Advertise_Describe3", "Poppins-Regular", 14, 640, 2},
        {"Application_Advertise_Describe4", "Poppins-Regular", 14, 640, 2},
        {"Agree_Alert_Title", "Poppins-Medium", 12, 320, 3},
        {"Alert_Existed_Should_Replace", "Poppins-Medium", 12, 320, 3},
        {"Alert_Downloading_Forbid_Close", "Poppins-Medium", 12, 320, 3},
        {"Alert_Existed_Delete_Manually", "Poppins-Medium", 12, 320, 3},
    };
    return all;
}

TEST_P(LanguageTable, TextsFitTheirPlaces) {
    registerInstallerFonts();
    for (const Place& place : places()) {
        const Ref<NSFont> font = NSFont::fontWithName(place.face, place.size);
        ASSERT_TRUE(font) << place.face;
        const NSAttributeDictionary attributes{{NSFontAttributeName, font}};
        // Formats are measured as shown: with the product's name in place of each argument.
        const NSString name = text("Application_Name");
        const NSString shown = NSString::stringWithFormat(text(place.key), name, name);
        const NSSize box = NSStringDrawing::boundingRectWithSize(shown, {place.width, 1e6},
                                                                 NSStringDrawingUsesLineFragmentOrigin, attributes)
                               .size;
        const CGFloat lineHeight = NSStringDrawing::sizeWithAttributes("Xg", attributes).height;
        EXPECT_LE(box.width, place.width) << place.key << ": " << shown.UTF8String();
        EXPECT_LE(box.height, place.lines * lineHeight + 0.5)
            << place.key << " takes more than " << place.lines << " line(s) of " << place.width
            << " points: " << shown.UTF8String();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTable, ::testing::Values("en", "de", "fr", "es"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
