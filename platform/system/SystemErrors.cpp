/*
 * Builds every SystemErrorDomain error in one place, putting the description, the path and the
 * errno (0 for none) into the user info.
 */
#include "platform/system/SystemErrors.h"

Ref<NSError> makeSystemError(NSInteger code, const NSString& path, const std::string& description, int posixError) {
    return NSError::errorWithDomain(SystemErrorDomain, code,
                                    NSErrorUserInfo{NSString(description), path, posixError});
}
