#pragma once

// Checks that every symbolic link of a package resolves inside the folder it is unpacked into,
// as the system will resolve it once the package is in place: through the package's other links
// and, when a destination is given, through what the destination already holds where the package
// merges with it (its folders, files and links, which unpacking keeps).
//
// Each link is resolved once and remembered, and paths that lead nowhere are followed as a depth
// alone, so the work is linear in the links' targets; it is capped all the same. A link is
// refused when it resolves outside, through a link with an absolute target, through more than 40
// links (where the system itself stops), or in a cycle. Throws PackageArchiveError.

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct PackageArchiveEntry;

class PackageLinkResolver {
public:
    // `destination`: the folder as it is on disk now; nullopt checks against the package alone.
    PackageLinkResolver(std::string archivePath, const std::vector<PackageArchiveEntry>& entries,
                        std::optional<std::string> destination);
    ~PackageLinkResolver();

    void check();

private:
    struct Node;
    // Where a walk stands: a node, or `missing` levels below it where nothing exists.
    struct Position {
        Node* node = nullptr;
        std::size_t missing = 0;
    };

    Node* add(const PackageArchiveEntry& entry);
    Node* child(Node* folder, const std::string& name);
    Node* lookOnDisk(Node* folder, const std::string& name);
    bool mergesWithDisk(Node* folder);
    Position resolve(Node* link);
    // Follows `target` from `from`, adding to `hops` the links it goes through.
    Position walk(Position from, const std::string& target, std::size_t& hops);
    [[noreturn]] void refuse(const std::string& rule) const;

    std::string archivePath_;
    std::optional<std::string> destination_;
    std::unique_ptr<Node> root_;
    std::vector<Node*> links_;
    const std::string* checking_ = nullptr;  // the package link being checked, for messages
    std::size_t nesting_ = 0;
    std::size_t components_ = 0;
    std::size_t diskLookups_ = 0;
};
