/*
 * Tests NSData file writing and reading and its value behaviour. A parameterised fixture runs each
 * write test both in place and atomically, checking the content, the permission bits under the
 * umask, that no temporary file remains, and the error code and path on failure. The other tests
 * check read errors, taking over a vector's storage, handing that storage to a deallocator when
 * the data goes, and equality, hashing, copying and description.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

using testing_system::readText;
using testing_system::TemporaryDirectory;
using testing_system::writeText;

Ref<NSData> dataOf(const std::string& text) { return NSData::dataWithBytes(text.data(), text.size()); }

class NSDataFile : public ::testing::TestWithParam<bool> {
protected:
    TemporaryDirectory folder;
};

TEST_P(NSDataFile, WriteReplacesTheContentAndLeavesNoTemporaryFile) {
    const bool atomically = GetParam();
    std::string path = folder / "Velmo Pixo.plist";
    // The first write replaces a longer file, so any leftover tail of the old content would show
    // in readText. Listing the folder afterwards catches a temporary file left beside the target.
    writeText(path, "an older and much longer content");

    ASSERT_TRUE(dataOf("new")->writeToFile(NSString(path), atomically));
    EXPECT_EQ(readText(path), "new");
    EXPECT_EQ(NSFileManager::defaultManager()->contentsOfDirectoryAtPath(NSString(folder.path())),
              std::vector<NSString>{"Velmo Pixo.plist"});

    ASSERT_TRUE(std::filesystem::remove(path));
    ASSERT_TRUE(dataOf("made")->writeToFile(NSString(path), atomically));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // A newly created file gets 0644 minus the umask bits: umask 022 leaves 0644, and umask 077
    // leaves 0600.
    EXPECT_EQ(info.st_mode & 0777, 0644 & ~testing_system::currentUmask());

    auto read = NSData::dataWithContentsOfFile(NSString(path));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqualToData(*dataOf("made")));
}

TEST_P(NSDataFile, FailedWriteReportsThePathAndLeavesNothingBehind) {
    const bool atomically = GetParam();
    Ref<NSError> error;
    // A missing parent folder must give NSFileNoSuchFileError with the requested path. A path
    // already taken by a folder gives NSFileWriteUnknownError. Afterwards the folder must hold
    // nothing but that subfolder.
    std::string intoMissingFolder = folder / "missing/file";
    EXPECT_FALSE(dataOf("x")->writeToFile(NSString(intoMissingFolder), atomically, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
    EXPECT_EQ(error->filePath(), NSString(intoMissingFolder));

    std::string occupiedByFolder = folder / "folder";
    std::filesystem::create_directory(occupiedByFolder);
    EXPECT_FALSE(dataOf("x")->writeToFile(NSString(occupiedByFolder), atomically, &error));
    EXPECT_EQ(error->code(), NSFileWriteUnknownError);
    EXPECT_EQ(NSFileManager::defaultManager()->contentsOfDirectoryAtPath(NSString(folder.path())),
              std::vector<NSString>{"folder"});
}

INSTANTIATE_TEST_SUITE_P(InPlaceAndAtomically, NSDataFile, ::testing::Bool());

TEST(NSData, ReadingFailuresGiveNilAndTheReadError) {
    TemporaryDirectory folder;
    struct Case {
        std::string path;
        NSInteger code;
    };
    // A missing file and a folder give different read codes, and each error carries the path that
    // was asked for.
    for (auto& c : std::vector<Case>{{folder / "missing", NSFileReadNoSuchFileError}, {folder.path(), NSFileReadUnknownError}}) {
        Ref<NSError> error;
        EXPECT_FALSE(NSData::dataWithContentsOfFile(NSString(c.path), &error));
        ASSERT_TRUE(error) << c.path;
        EXPECT_EQ(error->code(), c.code) << c.path;
        EXPECT_EQ(error->filePath(), NSString(c.path));
    }
}

TEST(NSData, TakesOverAVectorWithoutCopying) {
    std::vector<std::uint8_t> block(4096, 7);
    const std::uint8_t* bytes = block.data();
    auto data = make<NSData>(std::move(block));
    // Equal pointers show the moved vector's buffer is kept, not copied.
    EXPECT_EQ(data->bytes(), bytes);
    EXPECT_EQ(data->length(), 4096u);
}

TEST(NSData, HandsItsBytesToTheDeallocatorWhenItGoes) {
    std::vector<std::uint8_t> block(4096, 7);
    const std::uint8_t* bytes = block.data();
    std::vector<std::uint8_t> returned;
    // The deallocator receives the vector itself, and only once the last reference is dropped by
    // data = nullptr.
    auto data = make<NSData>(std::move(block), [&](std::vector<std::uint8_t>&& back) { returned = std::move(back); });
    EXPECT_TRUE(returned.empty());
    data = nullptr;
    EXPECT_EQ(returned.data(), bytes) << "the same storage, not a copy";
    EXPECT_EQ(returned.size(), 4096u);
}

TEST(NSData, EqualityHashCopyAndDescription) {
    auto hello = dataOf("hello");
    EXPECT_TRUE(hello->isEqual(dataOf("hello")));
    EXPECT_FALSE(hello->isEqual(dataOf("hellO")));
    EXPECT_FALSE(hello->isEqual(dataOf("hello!")));
    EXPECT_EQ(hello->hash(), dataOf("hello")->hash());
    EXPECT_EQ(hello->copy().get(), hello.get()) << "immutable data is its own copy";
    EXPECT_EQ(hello->description(), "{length = 5, bytes = 0x68656c6c6f}");
    EXPECT_EQ(make<NSData>()->description(), "{length = 0, bytes = 0x}");

    // Fifty bytes counting up from 0 make the description show the first 24 and the last 24 in hex
    // with " ... " between, so 0x18 and 0x19 are left out. The five bytes of "hello" are shown
    // whole.
    std::vector<std::uint8_t> counting(50);
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(make<NSData>(std::move(counting))->description(),
              "{length = 50, bytes = 0x000102030405060708090a0b0c0d0e0f1011121314151617 ... "
              "1a1b1c1d1e1f202122232425262728292a2b2c2d2e2f3031}");
}

}  // namespace
