/*
 * Checks how POSIX errno values become Cocoa-style file error codes, and how the resulting NSError
 * objects describe themselves. The first test runs a table of errno values through
 * NSFileErrorCodeForPOSIXError twice, once for reading and once for writing, so one errno can map
 * to different codes depending on direction. The second builds a file error with
 * NSError::fileErrorWithPOSIXError and checks that both the path and the original errno survive
 * and appear in description(). The third compares localizedDescription and description for errors
 * of several domains, with and without an explicit message.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/foundation/NSError.h"

namespace {

TEST(NSError, FileCodesFollowTheNativeOnesForReadingAndWriting) {
    // Each row pairs one errno with the code expected for each direction. Reading folds most
    // causes into NSFileReadUnknownError, while writing keeps them apart; for example, EEXIST and
    // ENOTEMPTY both give NSFileWriteFileExistsError.
    struct Case {
        int posixError;
        NSInteger reading;
        NSInteger writing;
    };
    for (auto& c : std::vector<Case>{
             {ENOENT, NSFileReadNoSuchFileError, NSFileNoSuchFileError},
             {EACCES, NSFileReadNoPermissionError, NSFileWriteNoPermissionError},
             {EPERM, NSFileReadNoPermissionError, NSFileWriteNoPermissionError},
             {EEXIST, NSFileReadUnknownError, NSFileWriteFileExistsError},
             {ENOTEMPTY, NSFileReadUnknownError, NSFileWriteFileExistsError},
             {ENOSPC, NSFileReadUnknownError, NSFileWriteOutOfSpaceError},
             {EDQUOT, NSFileReadUnknownError, NSFileWriteOutOfSpaceError},
             {EROFS, NSFileReadUnknownError, NSFileWriteVolumeReadOnlyError},
             {EIO, NSFileReadUnknownError, NSFileWriteUnknownError},
             {EISDIR, NSFileReadUnknownError, NSFileWriteUnknownError},
         }) {
        // The errno is streamed into the failure message because every row reports from the same
        // line, and this is what identifies the failing row.
        EXPECT_EQ(NSFileErrorCodeForPOSIXError(c.posixError, NSFileAccess::Reading), c.reading) << c.posixError;
        EXPECT_EQ(NSFileErrorCodeForPOSIXError(c.posixError, NSFileAccess::Writing), c.writing) << c.posixError;
    }
    // The literal pins the numeric value, not just the symbolic name, so renumbering the enum
    // fails this check.
    EXPECT_EQ(NSFileWriteNoPermissionError, 513) << "the installer asks for administrator rights on this code";
}

TEST(NSError, FileErrorNamesTheFileAndKeepsTheCause) {
    // EACCES while writing maps to NSFileWriteNoPermissionError, which the checks below expect to
    // be code 513 in NSCocoaErrorDomain.
    auto error = NSError::fileErrorWithPOSIXError(EACCES, NSFileAccess::Writing, "/opt/Apps/Velmo Pixo.app");
    EXPECT_EQ(error->domain(), NSString(NSCocoaErrorDomain));
    EXPECT_EQ(error->code(), 513);
    EXPECT_EQ(error->filePath(), NSString("/opt/Apps/Velmo Pixo.app"));
    EXPECT_EQ(error->underlyingPOSIXError(), EACCES);
    // The message shows only the last path component, in curly quotes. The full path is kept
    // separately under NSFilePath.
    EXPECT_EQ(error->localizedDescription().UTF8String(), "You don\u2019t have permission to change \u201CVelmo Pixo.app\u201D.");
    // The underlying cause is rendered as a nested NSPOSIXErrorDomain description. Its code 13 is
    // the EACCES passed in above.
    EXPECT_EQ(error->description(),
              "Error Domain=NSCocoaErrorDomain Code=513 \"You don\u2019t have permission to change \u201CVelmo Pixo.app\u201D.\" "
              "UserInfo={NSFilePath=/opt/Apps/Velmo Pixo.app, NSUnderlyingError=Error Domain=NSPOSIXErrorDomain "
              "Code=13 \"Permission denied\"}");
}

TEST(NSError, DescriptionsOfOtherDomains) {
    struct Case {
        Ref<NSError> error;
        std::string localizedDescription;
        std::string description;
    };
    // The rows cover four cases: the generic fallback text for a URL code with no message, a POSIX
    // code whose text comes from the errno, an explicit localizedDescription that replaces the
    // fallback, and a Cocoa file code with its own message.
    for (auto& c : std::vector<Case>{
             {NSError::errorWithDomain(NSURLErrorDomain, -1005),
              "The operation couldn\u2019t be completed. (NSURLErrorDomain error -1005.)",
              "Error Domain=NSURLErrorDomain Code=-1005 \"The operation couldn\u2019t be completed. (NSURLErrorDomain error -1005.)\""},
             {NSError::errorWithDomain(NSPOSIXErrorDomain, ENOSPC), "No space left on device",
              "Error Domain=NSPOSIXErrorDomain Code=28 \"No space left on device\""},
             {NSError::errorWithDomain(NSURLErrorDomain, -1001, {.localizedDescription = "The request timed out."}),
              "The request timed out.", "Error Domain=NSURLErrorDomain Code=-1001 \"The request timed out.\""},
             {NSError::errorWithDomain(NSCocoaErrorDomain, NSFileWriteOutOfSpaceError),
              "The file couldn\u2019t be saved because there isn\u2019t enough space.",
              "Error Domain=NSCocoaErrorDomain Code=640 \"The file couldn\u2019t be saved because there isn\u2019t enough space.\""},
         }) {
        EXPECT_EQ(c.error->localizedDescription().UTF8String(), c.localizedDescription);
        // In every row, description() quotes localizedDescription after the domain and code, and
        // nothing follows because these errors carry no path or cause.
        EXPECT_EQ(c.error->description(), c.description);
    }
}

}  // namespace
