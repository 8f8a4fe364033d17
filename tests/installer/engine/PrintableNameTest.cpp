/*
 * Checks that printableName escapes bytes that could break or forge a line of output and cuts long
 * names at a limit, and that hasControlCharacter flags only control characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/engine/PrintableName.h"

namespace {

TEST(PrintableName, EscapesWhatCouldBreakOrForgeALine) {
    struct Case {
        std::string name;
        std::string printed;
        bool control;
    };
    // Quotes and backslashes are escaped but not flagged. Invalid UTF-8, including an overlong
    // form, is escaped byte by byte as \xHH and is not flagged either.
    for (const auto& c : std::vector<Case>{
             {"Velmo Pixo.app/Contents", "Velmo Pixo.app/Contents", false},
             {"x\nfailed: step=start_app reason=launch", "x\\nfailed: step=start_app reason=launch", true},
             {"tab\there\r", "tab\\there\\r", true},
             {std::string("nul\0x", 5), "nul\\x00x", true},
             {"bell\x07 del\x7f esc\x1b[2J", "bell\\x07 del\\x7F esc\\x1B[2J", true},
             {"c1 \xc2\x85 \xc2\x9b", "c1 \\u0085 \\u009B", true},
             {"quote\" back\\slash", "quote\\\" back\\\\slash", false},
             {"caf\xc3\xa9 \xe4\xb8\xad", "caf\xc3\xa9 \xe4\xb8\xad", false},
             {"latin1 \xe9 cut \xe4\xb8", "latin1 \\xE9 cut \\xE4\\xB8", false},
             {"overlong \xc0\xaf", "overlong \\xC0\\xAF", false},
         }) {
        EXPECT_EQ(printableName(c.name), c.printed) << c.printed;
        EXPECT_EQ(hasControlCharacter(c.name), c.control) << c.printed;
    }
}

TEST(PrintableName, LongNamesAreCutAtTheLimit) {
    EXPECT_EQ(printableName(std::string(10, 'n'), 4), "nnnn\xe2\x80\xa6");
    EXPECT_EQ(printableName(std::string(4, 'n'), 4), "nnnn");
    // The default cut is 256 bytes, plus the same three-byte marker as above.
    EXPECT_EQ(printableName(std::string(5000, 'n')).size(), 256u + 3u);
}

}  // namespace
