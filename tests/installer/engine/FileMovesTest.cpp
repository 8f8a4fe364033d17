// The renames the installer builds on: a name is never taken from another entry (not even an
// empty folder, which a plain rename would silently replace), and an exchange swaps two entries.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "installer/engine/FileMoves.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace fs = std::filesystem;
using testing_system::readText;
using testing_system::writeText;

namespace {

TEST(FileMovesTest, RenamingNeverTakesTheNameOfAnotherEntry) {
    testing_system::TemporaryDirectory tmp;
    struct Case {
        const char* name;
        // A plain function pointer, so the capture-less lambdas in the case list convert to it.
        void (*makeTarget)(const std::string& path);
    };
    for (const Case& c : {
             Case{"an empty folder (another installer's new staging folder)", [](const std::string& p) { fs::create_directory(p); }},
             Case{"a file", [](const std::string& p) { writeText(p, "theirs"); }},
             Case{"a dangling link", [](const std::string& p) { fs::create_symlink("nowhere", p); }},
         }) {
        SCOPED_TRACE(c.name);
        // Both paths are removed at the start of each case, so the entry one case made at "theirs"
        // (e.g. the first case's empty folder) does not become the next case's target.
        const std::string from = tmp / "ours", to = tmp / "theirs";
        fs::remove_all(from);
        fs::remove_all(to);
        fs::create_directory(from);
        writeText(from + "/file", "ours");
        c.makeTarget(to);
        // EEXIST is the refusal for every kind of target, even the empty folder.
        EXPECT_EQ(file_moves::renameWithoutReplacing(from, to), EEXIST);
        EXPECT_EQ(readText(from + "/file"), "ours");
        // symlink_status rather than status: the dangling link points nowhere, so following it
        // would report the entry missing even though it is still in place.
        EXPECT_TRUE(fs::exists(fs::symlink_status(to)));
        // Our folder was neither moved into the target nor put over it.
        EXPECT_FALSE(fs::exists(to + "/file"));
    }
    // After the loop "ours" still holds its file from the last case, so renaming it to an unused
    // name returns 0 and carries that content along.
    const std::string free = tmp / "free";
    EXPECT_EQ(file_moves::renameWithoutReplacing(tmp / "ours", free), 0);
    EXPECT_EQ(readText(free + "/file"), "ours");
}

TEST(FileMovesTest, AnExchangeSwapsTwoFoldersInOneStep) {
    testing_system::TemporaryDirectory tmp;
    fs::create_directories(tmp / "staging/App");
    fs::create_directories(tmp / "App");
    writeText(tmp / "staging/App/version", "new");
    writeText(tmp / "App/version", "old");
    // ASSERT, not EXPECT: after a failed exchange the reads below would only see the unchanged
    // folders.
    ASSERT_EQ(file_moves::exchange(tmp / "staging/App", tmp / "App"), 0);
    // Each version file tells which folder now sits at which name: the contents have swapped
    // places.
    EXPECT_EQ(readText(tmp / "App/version"), "new");
    EXPECT_EQ(readText(tmp / "staging/App/version"), "old");
}

}  // namespace
