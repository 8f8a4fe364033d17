// The product's launcher entry: how a program path is written on its Exec line, what the entry
// says of a bundle, and where the entry and the icon land.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "installer/engine/DesktopEntry.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace fs = std::filesystem;
using testing_system::readText;
using testing_system::TemporaryDirectory;
using testing_system::writeText;

namespace {

struct ExecCase {
    const char* what;
    std::string path;
    std::optional<std::string> expected;
};

TEST(DesktopEntryExec, PathsAreQuotedAndEscapedAsLaunchersReadThem) {
    const std::vector<ExecCase> cases{
        {"plain", "/opt/pixo/bin/pixo", "/opt/pixo/bin/pixo"},
        {"a space", "/home/u/Applications/Velmo Pixo.app/Contents/MacOS/VelmoPixo",
         "\"/home/u/Applications/Velmo Pixo.app/Contents/MacOS/VelmoPixo\""},
        {"a double quote", "/a/b\"c", "\"/a/b\\\\\"c\""},
        {"a dollar and a backtick", "/a/$x`y", "\"/a/\\\\$x\\\\`y\""},
        {"a backslash", "/a/b\\c", "\"/a/b\\\\\\\\c\""},
        {"a percent sign", "/a/100%", "/a/100%%"},
        {"a line break", "/a/b\nc", std::nullopt},
    };
    for (const ExecCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, DesktopEntry::execArgument(c.path));
    }
}

// A bundle with an information property list of `keys` (XML key/string pairs) and, when asked,
// an icon of 16 x 16 pixels.
std::string makeBundle(const fs::path& folder, const std::string& keys, bool icon) {
    const fs::path bundle = folder / "Velmo Pixo.app";
    fs::create_directories(bundle / "Contents" / "MacOS");
    fs::create_directories(bundle / "Contents" / "Resources");
    writeText((bundle / "Contents" / "Info.plist").string(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + keys + "</dict></plist>\n");
    writeText((bundle / "Contents" / "MacOS" / "VelmoPixo").string(), "#!/bin/sh\n");
    if (icon) {
        // A PNG's signature and header: what the entry reads of it.
        const std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
        writeText((bundle / "Contents" / "Resources" / "Pixo.png").string(), header);
    }
    return bundle.string();
}

const std::string kKeys =
    "<key>CFBundleIdentifier</key><string>com.velmo.Pixo</string>"
    "<key>CFBundleName</key><string>Velmo Pixo</string>"
    "<key>CFBundleExecutable</key><string>VelmoPixo</string>"
    "<key>CFBundleIconFile</key><string>Pixo</string>"
    "<key>LSApplicationCategoryType</key><string>public.app-category.photography</string>";

TEST(DesktopEntryInstall, TheEntryAndTheIconLandInTheUsersDataFolder) {
    TemporaryDirectory tmp;
    const std::string bundle = makeBundle(tmp.path(), kKeys, true);
    const fs::path data = tmp / "data";
    ASSERT_EQ(std::nullopt, DesktopEntry::install(bundle, data.string()));

    const std::string entry = readText((data / "applications" / "com.velmo.Pixo.desktop").string());
    EXPECT_EQ("[Desktop Entry]\nType=Application\nVersion=1.4\nName=Velmo Pixo\nExec=\"" + bundle +
                  "/Contents/MacOS/VelmoPixo\"\nIcon=com.velmo.Pixo\nCategories=Graphics;Photography;\nTerminal=false\n",
              entry);
    EXPECT_TRUE(fs::exists(data / "icons" / "hicolor" / "16x16" / "apps" / "com.velmo.Pixo.png"));
    if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
        const std::string validate =
            "desktop-file-validate '" + (data / "applications" / "com.velmo.Pixo.desktop").string() + "'";
        EXPECT_EQ(0, std::system(validate.c_str())) << entry;
    }

    // Installed again (a replaced copy), without an icon: the entry is rewritten without one.
    fs::remove_all(bundle);
    makeBundle(tmp.path(), kKeys, false);
    ASSERT_EQ(std::nullopt, DesktopEntry::install(bundle, data.string()));
    EXPECT_EQ(std::string::npos, readText((data / "applications" / "com.velmo.Pixo.desktop").string()).find("Icon="));
}

TEST(DesktopEntryInstall, ProblemsAreOneLineAndWriteNothing) {
    TemporaryDirectory tmp;
    const std::string withoutIdentifier =
        makeBundle(tmp / "a", "<key>CFBundleExecutable</key><string>VelmoPixo</string>", false);
    const auto unnamed = DesktopEntry::install(withoutIdentifier, tmp / "data");
    ASSERT_TRUE(unnamed);
    EXPECT_NE(std::string::npos, unnamed->find("identifier")) << *unnamed;
    EXPECT_FALSE(fs::exists(tmp / "data"));

    // A data folder that cannot be made: a file stands where it would be.
    const std::string bundle = makeBundle(tmp / "b", kKeys, false);
    writeText(tmp / "file", "x");
    const auto blocked = DesktopEntry::install(bundle, (fs::path(tmp / "file") / "data").string());
    ASSERT_TRUE(blocked);
    EXPECT_EQ(std::string::npos, blocked->find('\n')) << *blocked;
    EXPECT_NE(std::string::npos, blocked->find("desktop entry")) << *blocked;
}

}  // namespace
