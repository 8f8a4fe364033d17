#pragma once

// The folder a package is unpacked into before its entries are moved into place: beside the
// destination's entries (so that moving into place is a rename on one file system), private to
// its owner (mode 0700) and removed with whatever it still holds when its owner goes.
//
// It is locked (flock) while in use, so that a later run can tell a staging folder left by a
// killed run from one another installer is filling: it is made under a name no run removes,
// locked, and only then given its staging name (never taking the name of another one).
//
// An interrupted installer removes its staging folders before it ends (InterruptCleanup); what a
// killed one leaves is removed by the next start.

#include <string>

#include "installer/engine/InterruptCleanup.h"
#include "platform/foundation/FileDescriptor.h"

class PackageStaging {
public:
    // Names that begin with this are the installer's staging folders.
    static constexpr char namePrefix[] = ".velmo-unpack-";

    // Creates and locks a new staging folder in `destination`, which must exist. Throws
    // std::system_error naming the folder.
    explicit PackageStaging(const std::string& destination);
    ~PackageStaging();
    PackageStaging(const PackageStaging&) = delete;
    PackageStaging& operator=(const PackageStaging&) = delete;

    const std::string& path() const { return path_; }

    // Removes the staging folders of earlier runs that were killed before they could: those that
    // no run holds locked. Failures are left for a later run.
    static void removeStale(const std::string& destination);

private:
    FileDescriptor lock_;
    std::string path_;
    InterruptCleanup::Registration removalOnInterrupt_;
};
