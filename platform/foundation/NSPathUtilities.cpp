/*
 * Answers the XDG-style folders for the Application Support directory in user, local, system
 * order; any other directory gives an empty list.
 */
#include "platform/foundation/NSPathUtilities.h"

#include <cstdlib>

namespace {

// An unset and an empty variable count alike as absent.
bool isSet(const char* value) { return value && *value; }

}  // namespace

std::vector<NSString> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSUInteger domainMask,
                                                          bool expandTilde) {
    std::vector<NSString> folders;
    if (directory != NSApplicationSupportDirectory) return folders;
    if (domainMask & NSUserDomainMask) {
        // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (isSet(dataHome) && dataHome[0] == '/') {
            folders.emplace_back(dataHome);
        } else if (isSet(std::getenv("HOME"))) {
            NSString folder("~/.local/share");
            folders.push_back(expandTilde ? folder.stringByExpandingTildeInPath() : folder);
        }
    }
    if (domainMask & NSLocalDomainMask) folders.emplace_back("/usr/local/share");
    if (domainMask & NSSystemDomainMask) folders.emplace_back("/usr/share");
    return folders;
}
