#pragma once

// A failure as a value: a domain, a code and the details a caller shows or acts on (a description,
// the file concerned, the system's own error number). File operations report the native file error
// codes of NSCocoaErrorDomain, mapped from errno by NSFileErrorCodeForPOSIXError.

#include <string>

#include "platform/foundation/NSString.h"

inline constexpr char NSCocoaErrorDomain[] = "NSCocoaErrorDomain";
inline constexpr char NSPOSIXErrorDomain[] = "NSPOSIXErrorDomain";
inline constexpr char NSURLErrorDomain[] = "NSURLErrorDomain";

// File error codes of NSCocoaErrorDomain.
enum : NSInteger {
    NSFileNoSuchFileError = 4,
    NSFileReadUnknownError = 256,
    NSFileReadNoPermissionError = 257,
    NSFileReadNoSuchFileError = 260,
    NSFileWriteUnknownError = 512,
    NSFileWriteNoPermissionError = 513,
    NSFileWriteFileExistsError = 516,
    NSFileWriteOutOfSpaceError = 640,
    NSFileWriteVolumeReadOnlyError = 642,
};

// Whether a failed file operation was reading or changing the file system; the same errno maps to
// a read or a write code accordingly (EACCES is 257 when reading, 513 when writing).
enum class NSFileAccess { Reading, Writing };

PLATFORM_API NSInteger NSFileErrorCodeForPOSIXError(int posixError, NSFileAccess access);

// The details the native errors keep in their user information.
struct NSErrorUserInfo {
    NSString localizedDescription;  // empty: a text made from the domain and code
    NSString filePath;              // the file the failure concerns
    int underlyingPOSIXError = 0;   // the errno behind the failure, 0 when none
};

class PLATFORM_API NSError : public NSObject {
    OBJC_CLASS(NSError, NSObject)
public:
    NSError() = default;
    NSError(NSString domain, NSInteger code, NSErrorUserInfo userInfo = {});
    static Ref<NSError> errorWithDomain(const NSString& domain, NSInteger code, NSErrorUserInfo userInfo = {});
    // The file error of NSCocoaErrorDomain for errno `posixError` of an operation on `path`.
    static Ref<NSError> fileErrorWithPOSIXError(int posixError, NSFileAccess access, const NSString& path);

    const NSString& domain() const { return domain_; }
    NSInteger code() const { return code_; }
    const NSString& filePath() const { return userInfo_.filePath; }
    int underlyingPOSIXError() const { return userInfo_.underlyingPOSIXError; }
    // The given description, else one made from the domain, the code and the file's name.
    NSString localizedDescription() const;

    // "Error Domain=… Code=… "…" UserInfo={NSFilePath=…, NSUnderlyingError=…}"
    OBJC_OVERRIDE(std::string, description)

private:
    NSString domain_;
    NSInteger code_ = 0;
    NSErrorUserInfo userInfo_;
};
