#include "platform/system/SystemErrors.h"

Ref<NSError> ZRSystemError(NSInteger code, const NSString& path, const std::string& description, int posixError) {
    return NSError::errorWithDomain(ZRSystemErrorDomain, code,
                                    NSErrorUserInfo{NSString(description), path, posixError});
}
