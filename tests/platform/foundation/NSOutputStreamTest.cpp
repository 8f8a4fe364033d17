/*
 * Tests NSOutputStream writing to files: its NotOpen, Open, Closed and Error states, appending
 * versus truncating, the mode of a created file, and how open and write failures are kept as an
 * NSError with a code, a POSIX error and the path. Each test works in its own TemporaryDirectory,
 * and readText and writeText seed and check file contents.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/foundation/NSOutputStream.h"
#include "platform/foundation/NSURL.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

using testing_system::readText;
using testing_system::writeText;

// Returns the stream's byte count, which is -1 after close or after a failure.
NSInteger writeBlock(NSOutputStream* stream, const std::string& text) {
    return stream->write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(NSOutputStream, AppendsOrStartsAfresh) {
    testing_system::TemporaryDirectory folder;
    struct Case {
        bool append;
        std::string expected;
    };
    // Both cases seed the same path with "before|". Append keeps that text and the other case
    // truncates it, and neither happens before open.
    for (auto& c : std::vector<Case>{{true, "before|block1block2"}, {false, "block1block2"}}) {
        std::string path = folder / "velmopixo.zip";
        writeText(path, "before|");
        auto stream = NSOutputStream::outputStreamToFileAtPath(NSString(path), c.append);
        EXPECT_EQ(stream->streamStatus(), NSStreamStatus::NotOpen);
        EXPECT_FALSE(stream->hasSpaceAvailable()) << "not open yet";
        EXPECT_EQ(readText(path), "before|") << "nothing happens before open";

        stream->open();
        EXPECT_EQ(stream->streamStatus(), NSStreamStatus::Open);
        EXPECT_TRUE(stream->hasSpaceAvailable());
        EXPECT_EQ(writeBlock(stream, "block1"), 6);
        EXPECT_EQ(writeBlock(stream, "block2"), 6);
        // An empty write succeeds with 0 instead of failing.
        EXPECT_EQ(writeBlock(stream, ""), 0);
        stream->close();

        EXPECT_EQ(stream->streamStatus(), NSStreamStatus::Closed);
        EXPECT_FALSE(stream->hasSpaceAvailable());
        // A write after close returns -1 but leaves streamError null, since closing is not a
        // failure.
        EXPECT_EQ(writeBlock(stream, "late"), -1);
        EXPECT_EQ(stream->streamError(), nullptr);
        EXPECT_EQ(readText(path), c.expected) << "append " << c.append;
    }
}

TEST(NSOutputStream, CreatesTheFileOfAFileURLWithMode0644LessTheUmask) {
    testing_system::TemporaryDirectory folder;
    // Only file URLs give a stream; an https URL gives none.
    EXPECT_FALSE(NSOutputStream::outputStreamWithURL(NSURL::URLWithString("https://example.com/new.zip"), true));
    auto stream = NSOutputStream::outputStreamWithURL(NSURL::fileURLWithPath(NSString(folder / "new.zip")), true);
    ASSERT_TRUE(stream);
    stream->open();
    EXPECT_EQ(writeBlock(stream, "zip"), 3);
    stream->close();
    EXPECT_EQ(readText(folder / "new.zip"), "zip");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "new.zip").c_str(), &info), 0);
    // Compares only the permission bits against 0644 with the umask removed; for example, umask
    // 022 leaves 0644 and umask 077 leaves 0600.
    EXPECT_EQ(info.st_mode & 0777, 0644 & ~testing_system::currentUmask());
}

TEST(NSOutputStream, FailuresStopTheStreamAndKeepTheirCause) {
    testing_system::TemporaryDirectory folder;
    struct Case {
        std::string path;
        bool opens;
        NSInteger code;
        int posixError;
    };
    // A missing folder and a directory fail at open, while /dev/full opens but refuses the write.
    // Each failure maps to its own NSError code and errno.
    for (auto& c : std::vector<Case>{
             {folder / "no such folder/velmopixo.zip", false, NSFileNoSuchFileError, ENOENT},
             {folder.path(), false, NSFileWriteUnknownError, EISDIR},
             {"/dev/full", true, NSFileWriteOutOfSpaceError, ENOSPC},
         }) {
        auto stream = NSOutputStream::outputStreamToFileAtPath(NSString(c.path), true);
        stream->open();
        // hasSpaceAvailable tells whether open succeeded.
        EXPECT_EQ(stream->hasSpaceAvailable(), c.opens) << c.path;
        EXPECT_EQ(writeBlock(stream, "block"), -1) << c.path;
        EXPECT_FALSE(stream->hasSpaceAvailable()) << c.path;
        EXPECT_EQ(stream->streamStatus(), NSStreamStatus::Error) << c.path;
        ASSERT_NE(stream->streamError(), nullptr) << c.path;
        EXPECT_EQ(stream->streamError()->code(), c.code) << c.path;
        EXPECT_EQ(stream->streamError()->underlyingPOSIXError(), c.posixError) << c.path;
        EXPECT_EQ(stream->streamError()->filePath(), NSString(c.path));
        stream->close();
        EXPECT_EQ(stream->streamStatus(), NSStreamStatus::Error) << "the failure stays readable after close";
    }
}

}  // namespace
