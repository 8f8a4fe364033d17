#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "installer/engine/PackageArchive.h"
#include "installer/engine/PackageUnpacker.h"
#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;
using testing_system::readText;
using testing_system::TemporaryDirectory;
using testing_system::writeText;

namespace {

int runPackageMaker(const std::string& arguments) {
    std::string command = "python3 '" + zrtest::sourceDir() + "/tools/package/make_package.py' " + arguments;
    return std::system(command.c_str());
}

// Everything under a folder: relative path -> "type:content-or-target:mode", links not followed.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st{};
        ::lstat(it->path().c_str(), &st);
        std::string rel = fs::relative(it->path(), root).string();
        if (S_ISLNK(st.st_mode)) {
            tree[rel] = "link:" + fs::read_symlink(it->path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            tree[rel] = "dir:" + std::to_string(st.st_mode & 07777);
        } else {
            tree[rel] = "file:" + readText(it->path()) + ":" + std::to_string(st.st_mode & 07777);
        }
    }
    return tree;
}

class PackageUnpackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = tmp / "src/Velmo Pixo.app";
        fs::create_directories(app + "/Contents/MacOS");
        fs::create_directories(app + "/Contents/Resources/deep/er");
        writeText(app + "/Contents/Info.plist", "<plist>new</plist>");
        writeText(app + "/Contents/MacOS/VelmoPixo", "#!/bin/sh\necho pixo\n");
        ::chmod((app + "/Contents/MacOS/VelmoPixo").c_str(), 0755);
        writeText(app + "/Contents/Resources/deep/er/data.txt", std::string(300000, 'x'));
        fs::create_symlink("MacOS/VelmoPixo", app + "/Contents/Launcher");
        archive = tmp / "velmopixo.zip";
        ASSERT_EQ(runPackageMaker("--app '" + app + "' --out '" + archive + "'"), 0);
        destination = tmp / "Applications";
        fs::create_directories(destination);
    }

    TemporaryDirectory tmp;
    std::string app, archive, destination;
};

TEST_F(PackageUnpackerTest, UnpacksFilesModesAndLinks) {
    PackageUnpacker::unpack(archive, destination, 3);
    std::string installed = destination + "/Velmo Pixo.app/Contents";
    EXPECT_EQ(readText(installed + "/Info.plist"), "<plist>new</plist>");
    EXPECT_EQ(readText(installed + "/Resources/deep/er/data.txt"), std::string(300000, 'x'));
    struct stat st{};
    ASSERT_EQ(::stat((installed + "/MacOS/VelmoPixo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(fs::read_symlink(installed + "/Launcher"), "MacOS/VelmoPixo");
    EXPECT_EQ(snapshot(destination).count(".velmo-unpack"), 0u);
    for (auto& entry : fs::directory_iterator(destination)) {
        EXPECT_EQ(entry.path().filename(), "Velmo Pixo.app") << "nothing but the product is left behind";
    }
}

TEST_F(PackageUnpackerTest, OverAnInstalledCopyReplacesFilesAndKeepsTheOthers) {
    std::string old = destination + "/Velmo Pixo.app/Contents";
    fs::create_directories(old + "/Plugins");
    writeText(old + "/Info.plist", "<plist>old</plist>");
    writeText(old + "/Plugins/extra.bin", "kept");
    writeText(old + "/Removed.txt", "kept too");
    PackageUnpacker::unpack(archive, destination);
    EXPECT_EQ(readText(old + "/Info.plist"), "<plist>new</plist>");
    EXPECT_EQ(readText(old + "/Plugins/extra.bin"), "kept");
    EXPECT_EQ(readText(old + "/Removed.txt"), "kept too");
    EXPECT_EQ(readText(old + "/MacOS/VelmoPixo"), "#!/bin/sh\necho pixo\n");
}

TEST_F(PackageUnpackerTest, ALinkInTheDestinationIsReplacedNotFollowed) {
    std::string elsewhere = tmp / "elsewhere";
    fs::create_directories(elsewhere);
    writeText(elsewhere + "/sentinel", "untouched");
    fs::create_directory_symlink(elsewhere, destination + "/Velmo Pixo.app");
    PackageUnpacker::unpack(archive, destination);
    EXPECT_FALSE(fs::is_symlink(destination + "/Velmo Pixo.app"));
    EXPECT_TRUE(fs::is_directory(destination + "/Velmo Pixo.app/Contents"));
    EXPECT_EQ(snapshot(elsewhere), (std::map<std::string, std::string>{{"sentinel", "file:untouched:" + std::to_string(0666 & ~testing_system::currentUmask())}}));
}

TEST_F(PackageUnpackerTest, HostileArchivesAreRefusedAndChangeNothing) {
    struct Case {
        const char* kind;
        bool refused;
    };
    for (auto c : std::vector<Case>{
             {"absolute-path", true},
             {"dot-dot", true},
             {"backslash", true},
             {"nul-in-name", true},
             {"duplicate-names", true},
             {"symlink-escape", true},
             {"write-through-symlink", true},
             {"crc-mismatch", true},
             {"truncated", true},
         }) {
        std::string hostile = tmp / (std::string(c.kind) + ".zip");
        ASSERT_EQ(runPackageMaker(std::string("--hostile ") + c.kind + " --out '" + hostile + "'"), 0) << c.kind;
        // An installed copy and a sentinel beside it must come out unchanged.
        std::string installed = destination + "/Velmo Pixo.app/Contents";
        fs::create_directories(installed);
        writeText(installed + "/Info.plist", "<plist>installed</plist>");
        writeText(destination + "/sentinel", "sentinel");
        auto before = snapshot(tmp.path());
        EXPECT_THROW(PackageUnpacker::unpack(hostile, destination), PackageArchiveError) << c.kind;
        EXPECT_EQ(snapshot(tmp.path()), before) << c.kind;
        EXPECT_FALSE(fs::exists("/tmp/evil")) << c.kind;
    }
}

TEST_F(PackageUnpackerTest, SpecialPermissionBitsAreCleared) {
    std::string setuid = tmp / "setuid.zip";
    ASSERT_EQ(runPackageMaker("--hostile setuid-bit --out '" + setuid + "'"), 0);
    PackageUnpacker::unpack(setuid, destination);
    for (auto& entry : fs::recursive_directory_iterator(destination)) {
        struct stat st{};
        ::lstat(entry.path().c_str(), &st);
        EXPECT_EQ(st.st_mode & (S_ISUID | S_ISGID | S_ISVTX), 0u) << entry.path();
    }
}

TEST_F(PackageUnpackerTest, NotAnArchiveIsAnError) {
    writeText(tmp / "garbage.zip", std::string(4096, '\x5a'));
    EXPECT_THROW(PackageUnpacker::unpack(tmp / "garbage.zip", destination), PackageArchiveError);
    EXPECT_THROW(PackageUnpacker::unpack(tmp / "missing.zip", destination), PackageArchiveError);
    EXPECT_TRUE(fs::is_empty(destination));
}

TEST_F(PackageUnpackerTest, AnUnwritableDestinationIsAFileSystemError) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    ::chmod(destination.c_str(), 0555);
    EXPECT_THROW(PackageUnpacker::unpack(archive, destination), std::system_error);
    ::chmod(destination.c_str(), 0755);
    EXPECT_TRUE(fs::is_empty(destination));
}

TEST(PackageArchiveLinks, LinksThroughOtherLinksStayInsideOrAreRefused) {
    // Checked on the entry list alone: resolving a link follows the archive's other links.
    TemporaryDirectory tmp;
    std::string app = tmp / "Velmo Pixo.app";
    fs::create_directories(app + "/Versions/A");
    writeText(app + "/Versions/A/lib", "lib");
    fs::create_symlink("A", app + "/Versions/Current");
    fs::create_symlink("Versions/Current/lib", app + "/lib");
    ASSERT_EQ(runPackageMaker("--app '" + app + "' --out '" + (tmp / "ok.zip") + "'"), 0);
    EXPECT_NO_THROW(PackageArchive(tmp / "ok.zip"));

    fs::remove(app + "/lib");
    fs::create_symlink("Versions/Current/../../../..", app + "/up");
    ASSERT_EQ(runPackageMaker("--app '" + app + "' --out '" + (tmp / "bad.zip") + "'"), 0);
    EXPECT_THROW(PackageArchive(tmp / "bad.zip"), PackageArchiveError);
}

}  // namespace
