#pragma once

// The search for standard folders. On this platform the user's Application Support folder is the
// XDG data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; the local and
// system domains answer /usr/local/share and /usr/share.

#include <vector>

#include "platform/foundation/NSString.h"

enum NSSearchPathDirectory : NSUInteger {
    NSApplicationSupportDirectory = 14,
};

enum NSSearchPathDomainMask : NSUInteger {
    NSUserDomainMask = 1,
    NSLocalDomainMask = 2,
    NSNetworkDomainMask = 4,
    NSSystemDomainMask = 8,
    NSAllDomainsMask = 0x0ffff,
};

// The folders of `directory` in the domains of `domainMask`, the user's first. Without tilde
// expansion a folder in the home folder reads "~/…". The user domain gives nothing when neither
// XDG_DATA_HOME nor HOME is set; the network domain gives nothing.
PLATFORM_API std::vector<NSString> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                                       NSUInteger domainMask, bool expandTilde);
