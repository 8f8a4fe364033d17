/*
 * Exercises NSFileManager::defaultManager against a real temporary directory that the fixture
 * creates fresh for each test. Tests build trees with std::filesystem, call the manager, and then
 * inspect the disk with std::filesystem again, so each result is checked independently of the
 * manager. Failing calls fill an optional Ref<NSError>. Its code and filePath name the exact item
 * that failed, which can be a component shallower or deeper than the path that was passed in. One
 * test drops privileges so that permission bits take effect, and another needs a second file
 * system so that a move cannot be a simple rename.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using testing_system::readText;
using testing_system::writeText;

// Each test gets its own TemporaryDirectory, the shared default manager, and an error slot that
// tests pass by address.
class NSFileManagerTest : public ::testing::Test {
protected:
    // Builds an absolute NSString under the temporary folder. at("") names the folder itself,
    // which the listing test uses.
    NSString at(const std::string& name) const { return NSString(folder / name); }

    testing_system::TemporaryDirectory folder;
    NSFileManager* files = NSFileManager::defaultManager();
    Ref<NSError> error;
};

TEST_F(NSFileManagerTest, ExistenceFollowsSymbolicLinks) {
    writeText(folder / "file", "x");
    fs::create_directory(folder / "dir");
    fs::create_symlink(folder / "file", folder / "link");
    fs::create_symlink(folder / "dir", folder / "dirlink");
    // This link points at a name that does not exist. Because existence follows links, it counts
    // as missing, and so does its directory flag.
    fs::create_symlink(folder / "gone", folder / "dangling");
    struct Case {
        std::string name;
        bool exists;
        bool isDirectory;
    };
    for (auto& c : std::vector<Case>{{"file", true, false},
                                     {"dir", true, true},
                                     {"link", true, false},
                                     {"dirlink", true, true},
                                     {"dangling", false, false},
                                     {"missing", false, false}}) {
        // isDirectory starts at the opposite of the expected value. This proves the call writes
        // the flag in every case, including false for missing items, instead of leaving it
        // untouched.
        bool isDirectory = !c.isDirectory;
        EXPECT_EQ(files->fileExistsAtPath(at(c.name), &isDirectory), c.exists) << c.name;
        EXPECT_EQ(isDirectory, c.isDirectory) << c.name;
        // The overload without the flag must give the same answer as the one that reports it.
        EXPECT_EQ(files->fileExistsAtPath(at(c.name)), c.exists) << c.name;
    }
}

TEST_F(NSFileManagerTest, CreatesFoldersWithOrWithoutTheirParents) {
    // The trailing slash is accepted, and withIntermediates creates all three missing levels in
    // one call.
    EXPECT_TRUE(files->createDirectoryAtPath(at("Support/com.velmo.installer/tmp/"), true, &error));
    EXPECT_TRUE(fs::is_directory(folder / "Support/com.velmo.installer/tmp"));
    EXPECT_TRUE(files->createDirectoryAtPath(at("Support"), true, &error)) << "an existing folder is fine";

    writeText(folder / "file", "x");
    struct Case {
        std::string path;
        bool withIntermediates;
        NSInteger code;
        std::string failedPath;
    };
    // Rows: without intermediates, a missing parent gives code 4 naming the requested path. An
    // existing folder is an error only when intermediates are off. A regular file in the way is
    // reported by its own path, even when it sits in the middle of a deeper request.
    for (auto& c : std::vector<Case>{{"a/b", false, NSFileNoSuchFileError, "a/b"},
                                     {"Support", false, NSFileWriteFileExistsError, "Support"},
                                     {"file", true, NSFileWriteFileExistsError, "file"},
                                     {"file/sub/deeper", true, NSFileWriteFileExistsError, "file"}}) {
        // Resetting the error ensures a value left over from the previous row cannot satisfy the
        // ASSERT below.
        error = nullptr;
        EXPECT_FALSE(files->createDirectoryAtPath(at(c.path), c.withIntermediates, &error)) << c.path;
        ASSERT_TRUE(error) << c.path;
        EXPECT_EQ(error->code(), c.code) << c.path;
        EXPECT_EQ(error->filePath(), at(c.failedPath)) << c.path;
    }
}

TEST_F(NSFileManagerTest, RemovesATreeButNeverWhatItsLinksPointTo) {
    fs::create_directories(folder / "outside");
    writeText(folder / "outside/sentinel", "keep");
    fs::create_directories(folder / "App.app/Contents/MacOS");
    writeText(folder / "App.app/Contents/MacOS/app", "binary");
    // Two links lead out of the tree, one to a folder and one to a file, and a third dangles.
    // Removal must delete the links themselves, never descend into them, and never delete their
    // targets.
    fs::create_symlink(folder / "outside", folder / "App.app/Contents/Outside");
    fs::create_symlink(folder / "outside/sentinel", folder / "App.app/sentinel");
    fs::create_symlink("nowhere", folder / "App.app/dangling");

    EXPECT_TRUE(files->removeItemAtPath(at("App.app/"), &error));
    // symlink_status is used so that a leftover dangling link would still count as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "App.app")));
    EXPECT_EQ(readText(folder / "outside/sentinel"), "keep");

    // When the path given is itself a link, removing it deletes only the link, and the folder it
    // names survives.
    fs::create_symlink(folder / "outside", folder / "link");
    EXPECT_TRUE(files->removeItemAtPath(at("link"), &error));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "link")));
    EXPECT_EQ(readText(folder / "outside/sentinel"), "keep");
}

TEST_F(NSFileManagerTest, RemovingAMissingItemReportsCode4) {
    EXPECT_FALSE(files->removeItemAtPath(at("Velmo Pixo.app"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
    EXPECT_EQ(error->filePath(), at("Velmo Pixo.app"));
    EXPECT_FALSE(files->removeItemAtPath(at("Velmo Pixo.app"))) << "the error is optional";
}

TEST_F(NSFileManagerTest, RemovalRefusedByPermissionsReportsCode513AndTheItem) {
    fs::create_directories(folder / "Velmo Pixo.app/Contents");
    writeText(folder / "Velmo Pixo.app/Contents/Info.plist", "x");
    // Others are given read and search rights on the temporary folder so the unprivileged user can
    // reach the tree. Setting Contents to 0555 means its entries cannot be unlinked.
    fs::permissions(folder.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(folder / "Velmo Pixo.app/Contents", fs::perms(0555));

    // The lambda runs as a non-root user and returns either "removed" or the refusal's code and
    // path. An empty answer means the helper could not switch user.
    auto answer = zrtest::runWithoutPrivileges([&] {
        Ref<NSError> refusal;
        if (files->removeItemAtPath(at("Velmo Pixo.app"), &refusal)) return std::string("removed");
        return std::to_string(refusal->code()) + " " + refusal->filePath().UTF8String();
    });
    if (!answer) GTEST_SKIP() << "running as root without the right to become another user";
    // The error names the first entry that could not be deleted, which is the file inside
    // Contents, not the top-level item that was passed in.
    EXPECT_EQ(*answer, "513 " + folder / "Velmo Pixo.app/Contents/Info.plist");
    EXPECT_TRUE(fs::exists(folder / "Velmo Pixo.app/Contents/Info.plist")) << "the removal stops at the first failure";
}

TEST_F(NSFileManagerTest, MovesAndCopiesWithoutReplacing) {
    fs::create_directories(folder / "tree/sub");
    writeText(folder / "tree/sub/tool", "run");
    // Mode 0750 and a relative link target let the copy be checked for keeping permissions and
    // link text as they are, without resolving the link.
    fs::permissions(folder / "tree/sub/tool", fs::perms(0750));
    fs::create_symlink("sub/tool", folder / "tree/link");

    EXPECT_TRUE(files->copyItemAtPath(at("tree"), at("copy"), &error));
    EXPECT_EQ(readText(folder / "copy/sub/tool"), "run");
    EXPECT_EQ(fs::status(folder / "copy/sub/tool").permissions(), fs::perms(0750));
    EXPECT_EQ(fs::read_symlink(folder / "copy/link"), "sub/tool");

    EXPECT_TRUE(files->moveItemAtPath(at("copy"), at("moved"), &error));
    EXPECT_FALSE(fs::exists(folder / "copy"));
    // Reading through the moved relative link reaches the moved file, which shows the link kept
    // its relative target.
    EXPECT_EQ(readText(folder / "moved/link"), "run");

    struct Case {
        std::function<bool(Ref<NSError>*)> operation;
        NSInteger code;
        std::string failedPath;
    };
    // Neither move nor copy replaces an existing destination: both fail with
    // NSFileWriteFileExistsError naming the destination. A missing source fails instead, and the
    // error names the source.
    for (auto& c : std::vector<Case>{
             {[&](Ref<NSError>* e) { return files->moveItemAtPath(at("tree"), at("moved"), e); }, NSFileWriteFileExistsError, "moved"},
             {[&](Ref<NSError>* e) { return files->copyItemAtPath(at("tree"), at("moved"), e); }, NSFileWriteFileExistsError, "moved"},
             {[&](Ref<NSError>* e) { return files->moveItemAtPath(at("missing"), at("new"), e); }, NSFileNoSuchFileError, "missing"},
         }) {
        error = nullptr;
        EXPECT_FALSE(c.operation(&error)) << c.failedPath;
        ASSERT_TRUE(error) << c.failedPath;
        EXPECT_EQ(error->code(), c.code) << c.failedPath;
        EXPECT_EQ(error->filePath(), at(c.failedPath));
    }
    // Failed operations leave both the source tree and the existing destination unchanged.
    EXPECT_EQ(readText(folder / "tree/sub/tool"), "run");
    EXPECT_EQ(readText(folder / "moved/sub/tool"), "run");
}

TEST_F(NSFileManagerTest, MovesAcrossFileSystems) {
    struct stat here {}, there {};
    // Comparing st_dev decides whether /dev/shm is on a separate file system. The test is skipped
    // if either stat fails or both paths share a device.
    if (::stat(folder.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
        GTEST_SKIP() << "needs /dev/shm on a file system other than the temporary folder's";
    }
    // TMPDIR points at /dev/shm while other is created, so the destination lies on the other
    // device and the move has to cross file systems.
    testing_system::ScopedEnvironment elsewhere("TMPDIR", "/dev/shm");
    testing_system::TemporaryDirectory other;
    fs::create_directories(folder / "tree/sub");
    writeText(folder / "tree/sub/file", "moved");

    EXPECT_TRUE(files->moveItemAtPath(at("tree"), NSString(other / "tree"), &error));
    EXPECT_EQ(readText(other / "tree/sub/file"), "moved");
    EXPECT_FALSE(fs::exists(folder / "tree"));
}

TEST_F(NSFileManagerTest, ListsAndDescribesItems) {
    writeText(folder / "b.zip", "12345");
    fs::create_directory(folder / "a");
    fs::create_symlink("b.zip", folder / "c");
    fs::permissions(folder / "b.zip", fs::perms(0640));

    // The expected order a, b.zip, c differs from the creation order b.zip, a, c, so the listing
    // comes back sorted. The link c appears as an entry of its own, and the . and .. entries are
    // absent.
    EXPECT_EQ(files->contentsOfDirectoryAtPath(at("")), (std::vector<NSString>{"a", "b.zip", "c"}));
    EXPECT_TRUE(files->contentsOfDirectoryAtPath(at("missing"), &error).empty());
    ASSERT_TRUE(error);
    // Listing counts as a read, so a missing folder gives the reading variant of the no-such-file
    // code.
    EXPECT_EQ(error->code(), NSFileReadNoSuchFileError);

    auto file = files->attributesOfItemAtPath(at("b.zip"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->type, NSFileType::Regular);
    EXPECT_EQ(file->size, 5u);
    EXPECT_EQ(file->posixPermissions, 0640u);
    EXPECT_EQ(files->attributesOfItemAtPath(at("a"))->type, NSFileType::Directory);
    // Attributes describe the link itself, not its target b.zip, unlike fileExistsAtPath, which
    // follows links.
    EXPECT_EQ(files->attributesOfItemAtPath(at("c"))->type, NSFileType::SymbolicLink);
    // A missing item yields a result that tests false rather than an error.
    EXPECT_FALSE(files->attributesOfItemAtPath(at("missing")));

    EXPECT_TRUE(files->isWritableFileAtPath(at("a")));
    EXPECT_FALSE(files->isWritableFileAtPath(at("missing")));
}

}  // namespace
