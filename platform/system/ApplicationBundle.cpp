/*
 * Answers questions about an application bundle on disk by reading the file system and
 * Contents/Info.plist afresh each time. isApplicationBundle is the shared test that
 * enclosingBundlePath and executablePath build on. executablePath then checks the named program
 * step by step and turns the first failed check into an error of SystemErrorDomain through
 * invalidBundle. The helpers wrap stat and realpath so that each check reads the path as UTF-8.
 */
#include "platform/system/ApplicationBundle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/system/SystemErrors.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder; any stat failure answers
// false.
bool isFolder(const NSString& path) {
    struct stat info {};
    return ::stat(path.UTF8String().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const NSString& path) {
    struct stat info {};
    return ::stat(path.UTF8String().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// realpath with a null buffer allocates the result, and the unique_ptr hands it to free on every
// way out. Nullopt when resolution fails, for instance when a component is missing.
std::optional<std::string> realPath(const NSString& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.UTF8String().c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

// True only for a strict descendant, because the prefix must end exactly at a '/'. Example: folder
// /A.app accepts /A.app/Contents/MacOS/x but rejects /A.app itself and /A.appx/y.
bool isInside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Rejects the empty name, any name with '/', the two names that mean the folder itself or its
// parent, and names holding a NUL character, which would cut the path short once handed to C
// calls.
bool isPlainFileName(const NSString& name) {
    return !name.isEmpty() && !name.containsString("/") && name != NSString(".") && name != NSString("..") &&
           !name.containsString(NSString(std::u16string(1, u'\0')));
}

Ref<NSError> invalidBundle(const NSString& bundlePath, const std::string& reason, int posixError = 0) {
    return makeSystemError(SystemInvalidBundleError, bundlePath,
                         "cannot use the application bundle " + bundlePath.UTF8String() + ": " + reason, posixError);
}

}  // namespace

NSString ApplicationBundle::infoPlistPath(const NSString& bundlePath) {
    return bundlePath.stringByAppendingPathComponent("Contents/Info.plist");
}

bool ApplicationBundle::isApplicationBundle(const NSString& path) {
    return path.pathExtension() == NSString("app") && isFolder(path) && isFile(infoPlistPath(path));
}

// Walks up from the folder that holds filePath and tests each ancestor; it stops at '/' or at an
// empty string. Example: /A.app/Contents/MacOS/x tries /A.app/Contents/MacOS, then
// /A.app/Contents, then /A.app.
std::optional<NSString> ApplicationBundle::enclosingBundlePath(const NSString& filePath) {
    for (NSString folder = filePath.stringByDeletingLastPathComponent();
         !folder.isEmpty() && folder != NSString("/"); folder = folder.stringByDeletingLastPathComponent()) {
        if (isApplicationBundle(folder)) return folder;
    }
    return std::nullopt;
}

// Reads the list anew; nullopt when it cannot be read, otherwise whatever stringForKey answers for
// the key.
std::optional<NSString> ApplicationBundle::bundleIdentifier(const NSString& bundlePath) {
    const auto info = NSPropertyListSerialization::propertyListWithContentsOfFile(infoPlistPath(bundlePath));
    if (!info) return std::nullopt;
    return info->stringForKey("CFBundleIdentifier");
}

// The owner of Info.plist as stat sees it, after following links.
std::optional<uid_t> ApplicationBundle::informationListOwner(const NSString& bundlePath) {
    struct stat info {};
    if (::stat(infoPlistPath(bundlePath).UTF8String().c_str(), &info) != 0) return std::nullopt;
    return info.st_uid;
}

// Each check returns at once with its own reason, so only the first failing check is reported and
// later checks can rely on the earlier ones.
std::optional<NSString> ApplicationBundle::executablePath(const NSString& bundlePath, Ref<NSError>* error) {
    if (!isApplicationBundle(bundlePath)) {
        setError(error, invalidBundle(bundlePath, "not a folder ending in .app with Contents/Info.plist"));
        return std::nullopt;
    }
    Ref<NSError> readError;
    const auto info = NSPropertyListSerialization::propertyListWithContentsOfFile(infoPlistPath(bundlePath), &readError);
    if (!info) {
        setError(error, invalidBundle(bundlePath, readError ? NSPropertyListSerialization::messageOfError(*readError)
                                                              : "cannot read Contents/Info.plist"));
        return std::nullopt;
    }
    const std::optional<NSString> name = info->stringForKey("CFBundleExecutable");
    if (!name) {
        setError(error, invalidBundle(bundlePath, "Contents/Info.plist names no CFBundleExecutable"));
        return std::nullopt;
    }
    if (!isPlainFileName(*name)) {
        setError(error, invalidBundle(bundlePath, "CFBundleExecutable \"" + name->UTF8String() +
                                                        "\" is not a plain file name"));
        return std::nullopt;
    }
    const NSString program = bundlePath.stringByAppendingPathComponent("Contents/MacOS").stringByAppendingPathComponent(*name);
    const std::string programText = program.UTF8String();
    struct stat programInfo {};
    if (::stat(programText.c_str(), &programInfo) != 0) {
        // errno is saved at once, before building the message can change it.
        const int posixError = errno;
        setError(error, invalidBundle(bundlePath, "its program " + programText + " is missing", posixError));
        return std::nullopt;
    }
    if (!S_ISREG(programInfo.st_mode)) {
        setError(error, invalidBundle(bundlePath, "its program " + programText + " is not a regular file"));
        return std::nullopt;
    }
    // Both sides are resolved, so a link in Contents/MacOS that points elsewhere, or a bundle path
    // that is itself a link, is compared by real location; a failed resolution also counts as
    // outside.
    const std::optional<std::string> realProgram = realPath(program);
    const std::optional<std::string> realBundle = realPath(bundlePath);
    if (!realProgram || !realBundle || !isInside(*realProgram, *realBundle)) {
        setError(error, invalidBundle(bundlePath, "its program " + programText + " lies outside the bundle"));
        return std::nullopt;
    }
    // access checks against the real user and group ids, not the effective ones.
    if (::access(programText.c_str(), X_OK) != 0) {
        const int posixError = errno;
        setError(error, invalidBundle(bundlePath, "its program " + programText + " is not executable", posixError));
        return std::nullopt;
    }
    return program;
}
