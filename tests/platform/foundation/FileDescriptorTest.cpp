/*
 * Tests that FileDescriptor::readAt reads from a given offset, returns fewer bytes near the end of
 * the file and none past it, leaves the file position where it was, and fails on a descriptor that
 * was never opened.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/FileDescriptor.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

TEST(FileDescriptor, ReadAtReadsWhatIsThereUpToTheEndOfTheFile) {
    testing_system::TemporaryDirectory folder;
    const std::string path = folder / "ten";
    testing_system::writeText(path, "0123456789");
    const FileDescriptor file = FileDescriptor::open(path, O_RDONLY);
    ASSERT_TRUE(file.isValid());
    struct Case {
        std::size_t length;
        std::uint64_t offset;
        std::string expected;
    };
    // Reading 8 bytes from offset 6 of the ten-byte file yields only "6789", because four bytes
    // remain. Offset 10 is exactly the end and offset 1000 lies beyond it, and both read zero
    // bytes instead of failing.
    for (const Case& c : std::vector<Case>{{4, 3, "3456"}, {8, 6, "6789"}, {3, 10, ""}, {3, 1000, ""}}) {
        std::string bytes(c.length, '\0');
        const ssize_t got = file.readAt(bytes.data(), bytes.size(), c.offset);
        ASSERT_GE(got, 0) << c.offset;
        EXPECT_EQ(bytes.substr(0, static_cast<std::size_t>(got)), c.expected) << c.offset;
    }
    char byte = 0;
    EXPECT_EQ(file.readAt(&byte, 1, 0), 1) << "the file position is not moved";
    EXPECT_EQ(byte, '0');
    // A default-constructed descriptor holds nothing to read, so the call must report -1.
    EXPECT_EQ(FileDescriptor().readAt(&byte, 1, 0), -1);
}

}  // namespace
