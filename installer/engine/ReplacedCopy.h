#pragma once

// An installed copy of the product that the user chose to replace.
//
// Replacing never deletes first. When the installer may rename the copy itself, nothing moves
// until the new copy is wholly unpacked: the unpacking then exchanges the two in one step
// (renameat2 RENAME_EXCHANGE), so at every moment one whole copy is at the product's path. When it
// may not (a folder or copy of another owner), the copy is moved aside at once, with administrator
// rights, to a hidden name beside it (".Velmo Pixo.app.replaced-XXXXXX", one rename on one file
// system), put back when unpacking fails and removed once the new copy is in place.
//
// A copy aside is locked (flock) for as long as its run holds it, and an interrupted run puts it
// back before it ends (InterruptCleanup). One that a killed run left is put right by the next
// start (restoreAbandoned): back where it was when nothing is there, removed when the new copy is
// (a new copy only ever arrives whole).

#include <memory>
#include <string>

#include "installer/engine/InterruptCleanup.h"
#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/NSString.h"

class ReplacedCopy {
public:
    // Takes on the replacement of the item at `path`: in place when the installer may exchange it
    // itself, else moved aside now. Answers nil with the reason in `failure` when it can be neither
    // (the item is then untouched where it was).
    static std::shared_ptr<ReplacedCopy> take(const NSString& path, std::string& failure);

    // Puts right what killed runs left in `folder` for the item `name`: a copy aside that no run
    // holds goes back to its place when that is empty (with administrator rights if it must), and
    // is removed when the new copy is there (only as far as the user may). Failures are printed
    // and left for a later start.
    static void restoreAbandoned(const NSString& folder, const NSString& name);

    ReplacedCopy(NSString path, NSString asidePath, FileDescriptor lock);
    ReplacedCopy(const ReplacedCopy&) = delete;
    ReplacedCopy& operator=(const ReplacedCopy&) = delete;

    // Where the copy is installed; where it waits while aside (empty when it stays in place).
    const NSString& path() const { return path_; }
    const NSString& asidePath() const { return asidePath_; }
    // Whether it was moved aside; otherwise the unpacking exchanges the new copy for it.
    bool isAside() const { return !asidePath_.isEmpty(); }

    // After unpacking: a copy aside is removed once the new one is in place (`unpacked`) and put
    // back otherwise. Failures are printed; whatever is left is put right by the next start.
    void settle(bool unpacked);
    // Puts a copy aside back where it was; nothing may be there meanwhile. Answers false with the
    // reason when it cannot (the copy then stays aside).
    bool putBack(std::string& failure);

private:
    // Removes a copy aside for good. Answers false with the reason when some of it is left.
    bool discard(std::string& failure);
    // putBack for a caller that holds the commit lock (an interrupt).
    bool putBackHoldingCommit(std::string& failure);

    const NSString path_;
    const NSString asidePath_;
    FileDescriptor lock_;
    bool waitingAside_ = false;  // changed under the commit lock
    InterruptCleanup::Registration putBackOnInterrupt_;
};
