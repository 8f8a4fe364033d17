/*
 * Maps POSIX errno values to file error codes and builds NSError objects whose texts follow fixed
 * precedence rules. fileErrorWithPOSIXError combines NSFileErrorCodeForPOSIXError with a user info
 * that holds the path and the errno. localizedDescription picks its text from the user info's own
 * description, then the system text for POSIX-domain codes, then the file message table for
 * Cocoa-domain codes, then a generic sentence. descriptionImpl puts that text in a headline and
 * appends the path and the underlying POSIX error when present.
 */
#include "platform/foundation/NSError.h"

#include <cerrno>
#include <cstring>
#include <utility>

OBJC_CLASS_IMPLEMENTATION(NSError);

namespace {

// strerror_r comes in two forms (the XSI one answers an int, the GNU one a text); both are
// served so the file builds with either.
[[maybe_unused]] const char* chosenText(int, const char* buffer) { return buffer; }
// Overload resolution on strerror_r's result type picks the form: with the int form, the text is
// in buffer; with the pointer form, it is the returned pointer, which need not point into buffer.
[[maybe_unused]] const char* chosenText(const char* text, const char*) { return text; }

std::string posixErrorText(int posixError) {
    // The buffer starts empty, so a form that writes nothing yields "".
    char buffer[256] = "";
    return chosenText(strerror_r(posixError, buffer, sizeof buffer), buffer);
}

// The first part of an error's description: Error Domain=… Code=… "…"
std::string headline(const std::string& domain, NSInteger code, const std::string& text) {
    // Domain "D", code 4 and text "T" give: Error Domain=D Code=4 "T".
    return "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + text + "\"";
}

// withName is used when the error carries a file path, withoutName otherwise.
struct FileErrorText {
    NSInteger code;
    const char* withName;  // "%@" is the file's name
    const char* withoutName;
};

// localizedDescription searches this table in order; codes missing from it fall through to the
// generic sentence.
const FileErrorText kFileErrorTexts[] = {
    {NSFileNoSuchFileError, "The file \u201C%@\u201D doesn\u2019t exist.", "The file doesn\u2019t exist."},
    {NSFileReadUnknownError, "The file \u201C%@\u201D couldn\u2019t be opened.", "The file couldn\u2019t be opened."},
    {NSFileReadNoPermissionError,
     "The file \u201C%@\u201D couldn\u2019t be opened because you don\u2019t have permission to view it.",
     "The file couldn\u2019t be opened because you don\u2019t have permission to view it."},
    {NSFileReadNoSuchFileError, "The file \u201C%@\u201D couldn\u2019t be opened because there is no such file.",
     "The file couldn\u2019t be opened because there is no such file."},
    {NSFileWriteUnknownError, "The file \u201C%@\u201D couldn\u2019t be saved.", "The file couldn\u2019t be saved."},
    {NSFileWriteNoPermissionError, "You don\u2019t have permission to change \u201C%@\u201D.",
     "You don\u2019t have permission to change the file."},
    {NSFileWriteFileExistsError,
     "\u201C%@\u201D couldn\u2019t be saved because an item with the same name already exists.",
     "The file couldn\u2019t be saved because an item with the same name already exists."},
    {NSFileWriteOutOfSpaceError, "The file \u201C%@\u201D couldn\u2019t be saved because there isn\u2019t enough space.",
     "The file couldn\u2019t be saved because there isn\u2019t enough space."},
    {NSFileWriteVolumeReadOnlyError,
     "The file \u201C%@\u201D couldn\u2019t be saved because the volume is read only.",
     "The file couldn\u2019t be saved because the volume is read only."},
};

}  // namespace

NSInteger NSFileErrorCodeForPOSIXError(int posixError, NSFileAccess access) {
    // Reading separates only three outcomes; ENOSPC while reading, for instance, gives
    // NSFileReadUnknownError.
    if (access == NSFileAccess::Reading) {
        switch (posixError) {
            case ENOENT: return NSFileReadNoSuchFileError;
            case EACCES:
            case EPERM: return NSFileReadNoPermissionError;
            default: return NSFileReadUnknownError;
        }
    }
    switch (posixError) {
        // While writing, a missing file maps to the general NSFileNoSuchFileError rather than a
        // read code.
        case ENOENT: return NSFileNoSuchFileError;
        case EACCES:
        case EPERM: return NSFileWriteNoPermissionError;
        case EEXIST:
        case ENOTEMPTY: return NSFileWriteFileExistsError;
        case ENOSPC:
        case EDQUOT: return NSFileWriteOutOfSpaceError;
        case EROFS: return NSFileWriteVolumeReadOnlyError;
        default: return NSFileWriteUnknownError;
    }
}

NSError::NSError(NSString domain, NSInteger code, NSErrorUserInfo userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

Ref<NSError> NSError::errorWithDomain(const NSString& domain, NSInteger code, NSErrorUserInfo userInfo) {
    return make<NSError>(domain, code, std::move(userInfo));
}

Ref<NSError> NSError::fileErrorWithPOSIXError(int posixError, NSFileAccess access, const NSString& path) {
    // Keeping the errno lets descriptionImpl show it as the underlying error.
    return make<NSError>(NSCocoaErrorDomain, NSFileErrorCodeForPOSIXError(posixError, access),
                         NSErrorUserInfo{.filePath = path, .underlyingPOSIXError = posixError});
}

NSString NSError::localizedDescription() const {
    if (!userInfo_.localizedDescription.isEmpty()) return userInfo_.localizedDescription;
    // In the POSIX domain the code itself is the errno passed to strerror_r.
    if (domain_ == NSPOSIXErrorDomain) return NSString(posixErrorText(static_cast<int>(code_)));
    if (domain_ == NSCocoaErrorDomain) {
        for (const auto& text : kFileErrorTexts) {
            if (text.code != code_) continue;
            if (filePath().isEmpty()) return NSString(text.withoutName);
            // Only the last path component is named: "/tmp/a/notes.txt" with
            // NSFileWriteNoPermissionError gives "You don’t have permission to change
            // “notes.txt”."
            return NSString::stringWithFormat(text.withName, filePath().lastPathComponent());
        }
    }
    // Domain "X" with code 7 gives "The operation couldn’t be completed. (X error 7.)".
    return NSString::stringWithFormat("The operation couldn\u2019t be completed. (%@ error %lld.)", domain_,
                                      static_cast<long long>(code_));
}

std::string NSError::descriptionImpl() {
    std::string text = headline(domain_.UTF8String(), code_, localizedDescription().UTF8String());
    std::string details;
    if (!filePath().isEmpty()) details = "NSFilePath=" + filePath().UTF8String();
    // An underlying errno of 0 counts as none.
    if (underlyingPOSIXError() != 0) {
        if (!details.empty()) details += ", ";
        details += "NSUnderlyingError=" +
                   headline(NSPOSIXErrorDomain, underlyingPOSIXError(), posixErrorText(underlyingPOSIXError()));
    }
    // The UserInfo part appears only when there is a path or an underlying error.
    if (!details.empty()) text += " UserInfo={" + details + "}";
    return text;
}
