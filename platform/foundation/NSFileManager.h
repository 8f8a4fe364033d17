#pragma once

// The file system, as the native file manager presents it. Failures answer NO (or nil) and, when
// the caller passes an `error`, the native file error with the path of the item that failed.
//
// Symbolic links: fileExistsAtPath follows them, so a dangling link answers NO, as natively;
// removing, moving, copying and attributesOfItemAtPath act on a link itself, never its target.

#include <optional>
#include <vector>

#include "platform/foundation/NSError.h"

enum class NSFileType { Regular, Directory, SymbolicLink, Other };

// What attributesOfItemAtPath tells of an item.
struct NSFileAttributes {
    NSFileType type = NSFileType::Other;
    NSUInteger size = 0;
    unsigned posixPermissions = 0;  // the permission bits, 0777 at most
};

class PLATFORM_API NSFileManager : public NSObject {
    OBJC_CLASS(NSFileManager, NSObject)
public:
    static NSFileManager* defaultManager();

    bool fileExistsAtPath(const NSString& path) const;
    bool fileExistsAtPath(const NSString& path, bool* isDirectory) const;
    // access(2) for writing: whether this process may change the item.
    bool isWritableFileAtPath(const NSString& path) const;

    // Creates the folder (mode 0777 less the umask). With intermediate directories, missing
    // parents are created and an existing folder is success; without, an existing item fails
    // with 516 and a missing parent with 4.
    bool createDirectoryAtPath(const NSString& path, bool withIntermediateDirectories, Ref<NSError>* error = nullptr);
    // Removes the item and, for a folder, everything in it, depth first. Stops at the first item
    // that cannot be removed and reports it: 4 when the path is missing, 513 when a write
    // permission is refused.
    bool removeItemAtPath(const NSString& path, Ref<NSError>* error = nullptr);
    // Renames; across file systems copies and then removes the source. An existing destination
    // fails with 516 and is left as it is.
    bool moveItemAtPath(const NSString& source, const NSString& destination, Ref<NSError>* error = nullptr);
    // Copies files, folders (recursively) and links (as links), keeping permission bits. An
    // existing destination fails with 516.
    bool copyItemAtPath(const NSString& source, const NSString& destination, Ref<NSError>* error = nullptr);

    // The names in a folder, without "." and "..", sorted (natively the order is unspecified).
    std::vector<NSString> contentsOfDirectoryAtPath(const NSString& path, Ref<NSError>* error = nullptr) const;
    std::optional<NSFileAttributes> attributesOfItemAtPath(const NSString& path, Ref<NSError>* error = nullptr) const;
};
