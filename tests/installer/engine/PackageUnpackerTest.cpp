/*
 * Unpacks package archives made by the package script into a temporary applications folder and
 * checks the result by comparing snapshots of whole trees, which record each entry's type, its
 * content or link target, and its permission bits. The fixture builds a small app with nested
 * folders, an executable, a large text file and a relative link. It packs the app with the script
 * and gives each test an empty destination. Most refusal tests snapshot the whole temporary folder
 * first and require it to be unchanged afterwards, so a refused archive must leave behind no
 * partial files, no staging folders and no altered installed copy. Unpacking during a download is
 * simulated by reporting the archive's size to PackageEarlyUnpacker in steps and passing its
 * result to PackageUnpacker::unpack.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "installer/engine/PackageArchive.h"
#include "installer/engine/PackageEarlyUnpacker.h"
#include "installer/engine/PackageUnpacker.h"
#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Unprivileged.h"

namespace fs = std::filesystem;
using testing_system::readText;
using testing_system::TemporaryDirectory;
using testing_system::writeText;

namespace {

// Runs the script through the shell with the caller's arguments appended as they are, so callers
// quote their own paths. The return value is std::system's status, which is zero on success.
int runPackageMaker(const std::string& arguments) {
    std::string command = "python3 '" + zrtest::sourceDir() + "/tools/package/make_package.py' " + arguments;
    return std::system(command.c_str());
}

// Everything under a folder: relative path -> "type:content-or-target:mode", links not followed.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // The map is ordered by relative path, so two snapshots are equal only when they have the same
    // entries, kinds, contents and modes.
    std::map<std::string, std::string> tree;
    std::error_code ec;
    // Iterator errors go to ec and end the walk instead of throwing, so a missing root gives an
    // empty map.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st{};
        ::lstat(it->path().c_str(), &st);
        std::string rel = fs::relative(it->path(), root).string();
        // lstat is used, not stat, so a link is recorded as a link with its target rather than as
        // whatever it points to.
        if (S_ISLNK(st.st_mode)) {
            tree[rel] = "link:" + fs::read_symlink(it->path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            // Masking with 07777 keeps the set-user-ID, set-group-ID and sticky bits.
            // std::to_string writes the mode in decimal, so 0755 appears as 493.
            tree[rel] = "dir:" + std::to_string(st.st_mode & 07777);
        } else {
            tree[rel] = "file:" + readText(it->path()) + ":" + std::to_string(st.st_mode & 07777);
        }
    }
    return tree;
}

// The archive handed to the early unpacking in `parts` steps, as a download writes it, each step
// unpacked as far as it goes before the next; then its result.
PackageEarlyUnpacker::Result unpackWhileDownloading(const std::string& archive, const std::string& destination,
                                                    std::uint64_t parts = 3) {
    PackageEarlyUnpacker early(archive, destination);
    const std::uint64_t size = fs::file_size(archive);
    for (std::uint64_t part = 1; part <= parts; ++part) {
        // Each step reports the bytes present so far. With a size of 1000 and 3 parts, the steps
        // are 333, 666 and 1000. The last step always equals the full size because part then
        // equals parts.
        early.bytesWritten(size * part / parts);
        // Waiting here means each prefix is worked through before the next size is reported, so
        // every intermediate size is exercised.
        early.waitUntilIdle();
    }
    // The returned record of what was unpacked early is what the tests pass on to
    // PackageUnpacker::unpack.
    return early.finish();
}

class PackageUnpackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name contains a space, so every shell command below puts paths in single
        // quotes.
        app = tmp / "src/Velmo Pixo.app";
        fs::create_directories(app + "/Contents/MacOS");
        fs::create_directories(app + "/Contents/Resources/deep/er");
        writeText(app + "/Contents/Info.plist", "<plist>new</plist>");
        writeText(app + "/Contents/MacOS/VelmoPixo", "#!/bin/sh\necho pixo\n");
        ::chmod((app + "/Contents/MacOS/VelmoPixo").c_str(), 0755);
        // This 300000-byte file is compared byte for byte after unpacking.
        writeText(app + "/Contents/Resources/deep/er/data.txt", std::string(300000, 'x'));
        // The relative link must come out as a link with the same target, not as a copy of the
        // file.
        fs::create_symlink("MacOS/VelmoPixo", app + "/Contents/Launcher");
        archive = tmp / "velmopixo.zip";
        // An ASSERT in SetUp stops the test if the script fails, before any test body runs.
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
    // This counts only the exact name. The loop below also requires the product to be the only
    // entry, so any leftover staging folder fails it as well.
    EXPECT_EQ(snapshot(destination).count(".velmo-unpack"), 0u);
    for (auto& entry : fs::directory_iterator(destination)) {
        EXPECT_EQ(entry.path().filename(), "Velmo Pixo.app") << "nothing but the product is left behind";
    }
}

// The installed copy holds files the package lacks. Unpacking overwrites the packaged files and
// leaves Plugins/extra.bin and Removed.txt in place, so it merges into the folder instead of
// replacing it.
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
    // MacOS/VelmoPixo was not in the old copy, so it is added.
    EXPECT_EQ(readText(old + "/MacOS/VelmoPixo"), "#!/bin/sh\necho pixo\n");
}

TEST_F(PackageUnpackerTest, ALinkInTheDestinationIsReplacedNotFollowed) {
    std::string elsewhere = tmp / "elsewhere";
    fs::create_directories(elsewhere);
    writeText(elsewhere + "/sentinel", "untouched");
    // The product's path is a link to a folder outside the destination, so unpacking through it
    // would write into elsewhere.
    fs::create_directory_symlink(elsewhere, destination + "/Velmo Pixo.app");
    PackageUnpacker::unpack(archive, destination);
    EXPECT_FALSE(fs::is_symlink(destination + "/Velmo Pixo.app"));
    EXPECT_TRUE(fs::is_directory(destination + "/Velmo Pixo.app/Contents"));
    // The sentinel's expected mode is 0666 less the umask, for example 0644, which is written in
    // decimal as 420. Equality shows that the file's content and mode are untouched and that
    // nothing was added beside it.
    EXPECT_EQ(snapshot(elsewhere), (std::map<std::string, std::string>{{"sentinel", "file:untouched:" + std::to_string(0666 & ~testing_system::currentUmask())}}));
}

TEST_F(PackageUnpackerTest, HostileArchivesAreRefusedAndChangeNothing) {
    struct Case {
        const char* kind;
        const char* because;  // in the message
        // The archive itself is at fault (PackageArchiveError: a retry must download it again);
        // otherwise the destination is (std::system_error: a retry may unpack it again).
        bool archiveAtFault = true;
    };
    // Each kind is a --hostile option of the script. larger-than-disk is the only case blamed on
    // the destination rather than on the archive.
    for (auto c : std::vector<Case>{
             {"absolute-path", "has an absolute name"},
             {"dot-dot", "\"..\" component"},
             {"backslash", "contains a backslash"},
             {"nul-in-name", "contains a NUL"},
             {"duplicate-names", "appears twice"},
             {"symlink-escape", "points outside the destination"},
             {"write-through-symlink", "lies below the file or link"},
             {"crc-mismatch", "does not match its CRC"},
             {"truncated", "not a zip archive, or a damaged one"},
             {"long-name", "has a name that is too long (4097 bytes, at most 4096)"},
             {"control-character", "contains a control character"},
             {"overlapping-entries", "overlap"},
             {"inflates-past-size", "inflates past its declared size"},
             {"larger-than-disk", "are free in", false},
         }) {
        std::string hostile = tmp / (std::string(c.kind) + ".zip");
        ASSERT_EQ(runPackageMaker(std::string("--hostile ") + c.kind + " --out '" + hostile + "'"), 0) << c.kind;
        // An installed copy and a sentinel beside it must come out unchanged, whether the archive
        // was unpacked as far as it goes while it downloaded or not.
        std::string installed = destination + "/Velmo Pixo.app/Contents";
        fs::create_directories(installed);
        writeText(installed + "/Info.plist", "<plist>installed</plist>");
        writeText(destination + "/sentinel", "sentinel");
        // This snapshot covers all of tmp, including the archives and the installed copy, and is
        // compared after both runs of this kind.
        auto before = snapshot(tmp.path());
        // Each kind is tried twice: once with a default Result, where nothing was unpacked early,
        // and once after early unpacking in three steps. Anything written early must therefore
        // also be gone after the refusal.
        for (bool whileDownloading : {false, true}) {
            const std::string name = std::string(c.kind) + (whileDownloading ? ", unpacked while downloading" : "");
            try {
                PackageUnpacker::unpack(hostile, destination, 0,
                                        whileDownloading ? unpackWhileDownloading(hostile, destination)
                                                         : PackageEarlyUnpacker::Result());
                // This is reached only if unpack returns normally; every kind must throw.
                ADD_FAILURE() << name << " was unpacked";
            } catch (const PackageArchiveError& error) {
                EXPECT_TRUE(c.archiveAtFault) << name;
                EXPECT_NE(std::string(error.what()).find(c.because), std::string::npos) << name << ": " << error.what();
            } catch (const std::system_error& error) {
                EXPECT_FALSE(c.archiveAtFault) << name;
                // The disk case must fail with ENOSPC, which means no space left on the device.
                EXPECT_EQ(error.code().value(), ENOSPC) << name;
                EXPECT_NE(std::string(error.what()).find(c.because), std::string::npos) << name << ": " << error.what();
            }
            EXPECT_EQ(snapshot(tmp.path()), before) << name;
            // This absolute path lies outside tmp, so the snapshot comparison alone would not see
            // a file created there.
            EXPECT_FALSE(fs::exists("/tmp/evil")) << name;
        }
    }
}

// Files unpacked while the package downloaded are taken over when the central directory describes
// them as their local headers did; anything else unpacked early is not used at all. Either way the
// result is that of unpacking after the download.
TEST_F(PackageUnpackerTest, WhatWasUnpackedWhileDownloadingIsTakenOverOnlyWhereTheArchiveAgrees) {
    const std::string plain = tmp / "plain";
    fs::create_directories(plain);
    // The expected tree is what a plain unpack, with nothing unpacked early, produces in a
    // separate folder.
    PackageUnpacker::unpack(archive, plain);
    const auto expected = snapshot(plain);
    const PackageArchive entries(archive);
    // When every early file is reused, unpack reports exactly this many files taken over.
    const auto files = static_cast<std::size_t>(std::count_if(entries.entries().begin(), entries.entries().end(), [](const auto& e) {
        return e.kind == PackageArchiveEntry::Kind::File;
    }));

    // A local header that names its file otherwise than the central directory: the file goes
    // under a name the package does not have.
    std::string renamed = tmp / "renamed.zip";
    std::string bytes = readText(archive);
    // The first occurrence lies in the local header, because a zip file's local headers come
    // before its central directory.
    const std::size_t local = bytes.find("Contents/Info.plist");
    ASSERT_NE(local, std::string::npos);
    ASSERT_LT(local, bytes.rfind("Contents/Info.plist")) << "the name is in the local header and the directory";
    // This changes the name's last character, so the local header says Contents/Info.plisx while
    // the central directory still says Contents/Info.plist.
    bytes[local + std::string("Contents/Info.plis").size()] = 'x';
    writeText(renamed, bytes);

    // A local header that names a file in folders the package does not have and whose CRC is
    // wrong: early unpacking makes the folders, then refuses the file. The central directory and
    // the data are sound, so the package installs — without those folders.
    std::string ghost = tmp / "ghost.zip";
    bytes = readText(archive);
    const std::size_t deep = bytes.find("Contents/Resources/deep/er/data.txt");
    ASSERT_NE(deep, std::string::npos);
    // A zip local header has 30 fixed bytes before the name, and the full name starts with "Velmo
    // Pixo.app/" (15 bytes), so this is the header's first byte.
    const std::size_t deepHeader = deep - std::string("Velmo Pixo.app/").size() - 30;
    ASSERT_EQ(bytes.substr(deepHeader, 4), "PK\3\4");
    // Both strings are 23 bytes, so no offset in the file moves. Only the first occurrence, the
    // one in the local header, changes.
    bytes.replace(deep, std::string("Contents/Resources/deep").size(), "Contents/Resources/host");
    // Offset 14 of a local header holds the CRC-32. Flipping one of its bytes makes the early
    // check of this entry fail.
    bytes[deepHeader + 14] = static_cast<char>(bytes[deepHeader + 14] ^ 0x5a);
    writeText(ghost, bytes);

    // The central directory gives a file unpacked early another CRC than its local header did:
    // the file must be read again (and then fails its CRC), never taken over.
    std::string otherCRC = tmp / "other-crc.zip";
    bytes = readText(archive);
    // The last occurrence is in the central directory, whose fixed header ends just before the
    // name and is 46 bytes long.
    const std::size_t listed = bytes.rfind("Velmo Pixo.app/Contents/Info.plist");
    ASSERT_EQ(bytes.substr(listed - 46, 4), "PK\1\2");
    // Offset 16 of a central directory header holds the CRC-32. Only the central copy changes, so
    // the local header still agrees with the data.
    bytes[listed - 46 + 16] = static_cast<char>(bytes[listed - 46 + 16] ^ 0x5a);
    writeText(otherCRC, bytes);

    struct Case {
        const char* name;
        std::string package;
        std::uint64_t parts;
        // This is how many files unpack must report as taken over from early unpacking; it is zero
        // wherever the local headers disagree with the directory.
        std::size_t takenOver;
        bool refused = false;
    };
    for (const auto& c : std::vector<Case>{
             {"in one part", archive, 1, files},
             {"in many parts", archive, 97, files},
             {"with a local header that names its file otherwise", renamed, 5, 0},
             {"with an entry refused early after its folders were made", ghost, 5, 0},
             {"with another CRC in the central directory", otherCRC, 5, 0, true},
         }) {
        // Each case starts from an empty destination, so nothing unpacked early in one case can be
        // taken over in the next.
        fs::remove_all(destination);
        fs::create_directories(destination);
        PackageEarlyUnpacker::Result early = unpackWhileDownloading(c.package, destination, c.parts);
        // Early unpacking must have recorded entries, otherwise taking over would not be tested.
        EXPECT_FALSE(early.entries.empty()) << c.name;
        if (c.refused) {
            // On a refusal, even what was unpacked early must be removed, leaving the destination
            // empty.
            EXPECT_THROW(PackageUnpacker::unpack(c.package, destination, 2, std::move(early)), PackageArchiveError) << c.name;
            EXPECT_EQ(snapshot(destination), (std::map<std::string, std::string>{})) << c.name;
            continue;
        }
        // unpack returns the number of files taken over. Every case must match the plain tree, so
        // the ghost case must leave no host folders.
        EXPECT_EQ(PackageUnpacker::unpack(c.package, destination, 2, std::move(early)), c.takenOver) << c.name;
        EXPECT_EQ(snapshot(destination), expected) << c.name;
    }
}

TEST_F(PackageUnpackerTest, ANameOfExactlyTheLimitIsReadWholeAndTheFileSystemRefusesIt) {
    std::string atLimit = tmp / "name-at-limit.zip";
    ASSERT_EQ(runPackageMaker("--hostile name-at-limit --out '" + atLimit + "'"), 0);
    // The archive accepts a name of exactly maxNameLength, while long-name, one byte longer, is
    // refused.
    PackageArchive archive(atLimit);
    auto longest = std::max_element(archive.entries().begin(), archive.entries().end(),
                                     [](auto& a, auto& b) { return a.name.size() < b.name.size(); });
    EXPECT_EQ(longest->name.size(), PackageArchive::maxNameLength);
    // The trailing filler characters show that the name was read to its last byte, not cut.
    EXPECT_EQ(longest->name.substr(longest->name.size() - 8), "nnnnnnnn");
    auto before = snapshot(tmp.path());
    // The refusal comes from the file system as std::system_error, not from the archive check, and
    // tmp must stay as it was.
    EXPECT_THROW(PackageUnpacker::unpack(atLimit, destination), std::system_error) << "no file system takes a 4 KiB name";
    EXPECT_EQ(snapshot(tmp.path()), before);
}

TEST_F(PackageUnpackerTest, RefusalsPrintNamesEscapedOnOneLine) {
    std::string forged = tmp / "control-character.zip";
    ASSERT_EQ(runPackageMaker("--hostile control-character --out '" + forged + "'"), 0);
    try {
        PackageArchive archive(forged);
        FAIL() << "a name with a line feed is refused";
    } catch (const PackageArchiveError& error) {
        std::string message = error.what();
        // The line feed is printed as a backslash and n, so the text after it cannot stand as a
        // line of its own.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_NE(message.find("Contents/x\\nfailed: step=start_app reason=launch\""), std::string::npos) << message;
    }
    std::string longName = tmp / "long-name.zip";
    ASSERT_EQ(runPackageMaker("--hostile long-name --out '" + longName + "'"), 0);
    try {
        PackageArchive archive(longName);
        FAIL() << "a name over the limit is refused";
    } catch (const PackageArchiveError& error) {
        // printableName cuts at 256 bytes by default, which keeps the whole message under this
        // bound.
        EXPECT_LT(std::string(error.what()).size(), 600u) << "the name is cut in the message";
    }
}

// Zip64 archives as the two common writers make them: Python's (zip64 fields in the local headers)
// and Info-ZIP's `zip -fz` (zip64 fields and end records throughout).
TEST_F(PackageUnpackerTest, Zip64ArchivesOfBothWritersInstall) {
    struct Case {
        const char* writer;
        std::string command;
    };
    // Both writers use the same path, and it is removed first because zip would otherwise add to
    // the previous archive.
    std::string zip64 = tmp / "zip64.zip";
    for (const auto& c : std::vector<Case>{
             {"python", "python3 '" + zrtest::sourceDir() + "/tools/package/make_package.py' --zip64 --app '" + app +
                            "' --out '" + zip64 + "'"},
             {"info-zip", "cd '" + (tmp / "src") + "' && zip -q -fz -r -y '" + zip64 + "' 'Velmo Pixo.app'"},
         }) {
        fs::remove(zip64);
        fs::remove_all(destination);
        ASSERT_EQ(std::system(c.command.c_str()), 0) << c.writer;
        ASSERT_NO_THROW(PackageUnpacker::unpack(zip64, destination)) << c.writer;
        auto installed = snapshot(destination + "/Velmo Pixo.app");
        auto packed = snapshot(app);
        // The installed tree must equal the source app entry for entry, including modes and the
        // link.
        EXPECT_EQ(installed, packed) << c.writer;
    }
}

// A package link must not leave the applications folder through what is already there: a link
// beside the product, or one an installed copy keeps inside it.
TEST_F(PackageUnpackerTest, LinksThatLeaveThroughLinksOnDiskAreRefused) {
    struct Case {
        const char* name;
        const char* onDisk;     // relative to the applications folder
        const char* diskTarget;
        const char* packageLinkTarget;  // of "Velmo Pixo.app/Contents/Shared"
        bool refused;
    };
    std::string outside = tmp / "outside";
    fs::create_directories(outside);
    // In the first case, L points to ../outside, that is tmp/outside. The package link ../../L/x
    // resolves through L to tmp/outside/x, so the package is refused. In the second case L points
    // into the product, so ../../L/MacOS stays inside.
    for (const auto& c : std::vector<Case>{
             {"beside the product, outside", "L", "../outside", "../../L/x", true},
             {"beside the product, inside", "L", "Velmo Pixo.app/Contents", "../../L/MacOS", false},
             {"kept in the installed copy", "Velmo Pixo.app/Contents/Old", "../../../outside", "Old/x", true},
             {"absolute on disk", "L", "/tmp", "../../L", true},
             {"no link on disk", "Elsewhere", "", "../../L/x", false},
         }) {
        fs::remove_all(destination);
        fs::create_directories(destination + "/Velmo Pixo.app/Contents");
        // The last case makes no link on disk, so L does not exist and the package link names a
        // missing path inside the destination.
        if (*c.diskTarget) fs::create_symlink(c.diskTarget, destination + "/" + c.onDisk);
        // The source app's Shared link is replaced each round, so each package carries only this
        // case's target.
        fs::remove(app + "/Contents/Shared");
        fs::create_symlink(c.packageLinkTarget, app + "/Contents/Shared");
        std::string package = tmp / "linked.zip";
        ASSERT_EQ(runPackageMaker("--app '" + app + "' --out '" + package + "'"), 0);
        // From Contents, ../../ reaches the archive root, so judged on its own entries the package
        // keeps every link inside.
        EXPECT_NO_THROW(PackageArchive{package}) << c.name << ": the package alone stays inside";
        if (c.refused) {
            auto before = snapshot(tmp.path());
            EXPECT_THROW(PackageUnpacker::unpack(package, destination), PackageArchiveError) << c.name;
            EXPECT_EQ(snapshot(tmp.path()), before) << c.name;
        } else {
            EXPECT_NO_THROW(PackageUnpacker::unpack(package, destination)) << c.name;
        }
        // Whether the package was refused or installed, nothing may appear in tmp/outside.
        EXPECT_TRUE(fs::is_empty(outside)) << c.name;
    }
}

TEST_F(PackageUnpackerTest, StagingFoldersOfKilledRunsGoAndOneInUseStays) {
    std::string stale = destination + "/.velmo-unpack-Killed";
    std::string inUse = destination + "/.velmo-unpack-InUse1";
    fs::create_directories(stale + "/Velmo Pixo.app");
    writeText(stale + "/Velmo Pixo.app/half", "half-written");
    fs::create_directories(inUse);
    // An exclusive flock on the folder marks it as in use, and the lock is held for the whole
    // unpack.
    int held = ::open(inUse.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    PackageUnpacker::unpack(archive, destination);
    ::close(held);
    EXPECT_FALSE(fs::exists(stale)) << "a killed run's staging folder is removed";
    EXPECT_TRUE(fs::exists(inUse)) << "another installer's staging folder is left alone";
    EXPECT_EQ(readText(destination + "/Velmo Pixo.app/Contents/Info.plist"), "<plist>new</plist>");
}

TEST_F(PackageUnpackerTest, APackageCannotInstallWhatTheNextRunWouldRemoveAsStale) {
    // The package's top folder carries the staging prefix, which a later run would remove as a
    // killed run's leftover.
    std::string planted = tmp / "src/.velmo-unpack-Planted";
    fs::create_directories(planted);
    writeText(planted + "/kept", "kept");
    std::string package = tmp / "planted.zip";
    ASSERT_EQ(runPackageMaker("--app '" + planted + "' --out '" + package + "'"), 0);
    auto before = snapshot(tmp.path());
    try {
        PackageUnpacker::unpack(package, destination);
        ADD_FAILURE() << "a staging name was installed";
    } catch (const PackageArchiveError& error) {
        EXPECT_NE(std::string(error.what()).find("\".velmo-unpack-Planted\" has a name the installer keeps"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(snapshot(tmp.path()), before);
}

TEST_F(PackageUnpackerTest, SpecialPermissionBitsAreCleared) {
    std::string setuid = tmp / "setuid.zip";
    ASSERT_EQ(runPackageMaker("--hostile setuid-bit --out '" + setuid + "'"), 0);
    PackageUnpacker::unpack(setuid, destination);
    // The iterator does not follow links by default, and lstat checks each entry itself rather
    // than its target.
    for (auto& entry : fs::recursive_directory_iterator(destination)) {
        struct stat st{};
        ::lstat(entry.path().c_str(), &st);
        EXPECT_EQ(st.st_mode & (S_ISUID | S_ISGID | S_ISVTX), 0u) << entry.path();
    }
}

TEST_F(PackageUnpackerTest, NotAnArchiveIsAnError) {
    // These are 4096 bytes of one repeated value, so there is no zip structure at all.
    writeText(tmp / "garbage.zip", std::string(4096, '\x5a'));
    EXPECT_THROW(PackageUnpacker::unpack(tmp / "garbage.zip", destination), PackageArchiveError);
    // A missing file counts as an archive error, not a file-system error.
    EXPECT_THROW(PackageUnpacker::unpack(tmp / "missing.zip", destination), PackageArchiveError);
    EXPECT_TRUE(fs::is_empty(destination));
}

TEST_F(PackageUnpackerTest, AnUnwritableDestinationIsAFileSystemError) {
    // Unwritable for the unprivileged user the check runs as; everything on the way readable.
    fs::permissions(tmp.path(), fs::perms(0755));
    fs::permissions(archive, fs::perms(0644));
    fs::permissions(destination, fs::perms(0555));
    // The result is empty when privileges cannot be dropped. The lambda turns each outcome into a
    // string so it can be checked here.
    auto answer = zrtest::runWithoutPrivileges([&] {
        try {
            PackageUnpacker::unpack(archive, destination, 1);
            return std::string("unpacked");
        } catch (const std::system_error& error) {
            return std::string("file-system error: ") + error.what();
        } catch (const std::exception& error) {
            return std::string("other error: ") + error.what();
        }
    });
    // Permissions are restored before the answer is examined, so this also happens on the skip
    // path.
    fs::permissions(destination, fs::perms(0755));
    if (!answer) GTEST_SKIP() << "running as root without the right to become another user";
    EXPECT_TRUE(answer->starts_with("file-system error: ")) << *answer;
    EXPECT_TRUE(fs::is_empty(destination));
}

// lib -> Versions/Current/lib resolves through Current -> A to Versions/A/lib, which is inside. up
// -> Versions/Current/../../../.. goes to Versions/A, then Versions, then the app, then two levels
// above the app, so bad.zip is refused.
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
