#pragma once

// An installed copy of the product set aside while its replacement is unpacked.
//
// Replacing never deletes first: the copy is renamed to a hidden name beside it in the same
// folder (".Velmo Pixo.app.replaced-XXXXXX"), which is one atomic step on one file system, so
// the copy is always either wholly where it was or wholly aside. It is put back when unpacking
// fails and removed once the new copy is in place. When the user may not rename it, the rename is
// done with administrator rights (PrivilegedMove); nothing is ever half-removed on the way.

#include <memory>
#include <string>

#include "platform/foundation/NSString.h"

class ReplacedCopy {
public:
    // Moves the item at `path` aside. Answers the set-aside copy, or nil with the reason in
    // `failure` (the item is then untouched where it was).
    static std::shared_ptr<ReplacedCopy> moveAside(const NSString& path, std::string& failure);

    ReplacedCopy(NSString path, NSString asidePath) : path_(std::move(path)), asidePath_(std::move(asidePath)) {}

    // Where the copy was installed, and where it waits.
    const NSString& path() const { return path_; }
    const NSString& asidePath() const { return asidePath_; }

    // Puts the copy back where it was; nothing may be there meanwhile. Answers false with the
    // reason when it cannot (the copy then stays aside).
    bool putBack(std::string& failure);
    // Removes the set-aside copy for good. Answers false with the reason when some of it is left.
    bool discard(std::string& failure);

private:
    NSString path_;
    NSString asidePath_;
};
