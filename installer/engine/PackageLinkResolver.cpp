/*
 * Builds a tree of Nodes from the package entries, with folders implied by their paths, then
 * resolves every link through it. check calls resolve on each link, and resolve walks the target
 * one component at a time. child consults the package's nodes first and, where a folder merges
 * with the destination, entries found on disk by lookOnDisk, which become nodes too. Resolved
 * links are remembered in their node, and paths below nothing are kept only as a count of levels.
 * nesting_, components_ and diskLookups_ are never reset, so their caps bound the whole check, and
 * refuse throws naming the link in checking_.
 */
#include "installer/engine/PackageLinkResolver.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "installer/engine/PackageArchive.h"
#include "installer/engine/PrintableName.h"

namespace {

constexpr std::size_t kMaxLinkHops = 40;                 // the system's own limit
// Counted over every link's components together, across the whole check.
constexpr std::size_t kMaxComponents = std::size_t(1) << 22;
// Only lookups that reach lstat count. Their results are kept as children, so each disk path is
// counted once.
constexpr std::size_t kMaxDiskLookups = 1 << 16;

}  // namespace

// A package entry, a folder implied by entry names, or something found on disk (onDiskOnly). Each
// node owns its children through the map.
struct PackageLinkResolver::Node {
    enum class Kind { Folder, File, Link };
    // Remembers mergesWithDisk's answer so the disk is asked once per folder.
    enum class Disk { Unknown, Merged, Apart };

    Kind kind = Kind::Folder;
    Node* parent = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Node>> children;
    std::string target;    // links only
    std::string name;      // a package entry's name, or the path on disk, for messages
    std::string diskPath;  // folders that merge with the disk: where they are there
    bool onDiskOnly = false;
    Disk disk = Disk::Unknown;
    // Resolving marks a link whose walk is under way, so that meeting it again is a cycle.
    enum class State { Unresolved, Resolving, Resolved } state = State::Unresolved;
    Position resolved;
    std::size_t hops = 0;  // links followed to resolve this one, itself included
};

PackageLinkResolver::PackageLinkResolver(std::string archivePath, const std::vector<PackageArchiveEntry>& entries,
                                         std::optional<std::string> destination)
    : archivePath_(std::move(archivePath)), destination_(std::move(destination)), root_(std::make_unique<Node>()) {
    // The root stands for the destination itself, so it merges with the disk whenever one is
    // given.
    if (destination_) {
        root_->diskPath = *destination_;
        root_->disk = Node::Disk::Merged;
    } else {
        root_->disk = Node::Disk::Apart;
    }
    for (const auto& entry : entries) {
        // links_ keeps entry order, which is the order check refuses in.
        Node* node = add(entry);
        if (node->kind == Node::Kind::Link) links_.push_back(node);
    }
}

PackageLinkResolver::~PackageLinkResolver() = default;

// The package's entries form the tree; folders that only their contents name are folders too.
PackageLinkResolver::Node* PackageLinkResolver::add(const PackageArchiveEntry& entry) {
    Node* node = root_.get();
    std::size_t start = 0;
    while (true) {
        std::size_t slash = entry.name.find('/', start);
        std::string part = entry.name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Entry "a/b/c" creates or reuses "a", "a/b" and "a/b/c", each named by its prefix.
        auto& slot = node->children[part];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->parent = node;
            slot->name = entry.name.substr(0, slash);
        }
        node = slot.get();
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Folder entries keep the default Folder kind, as do folders made only because a longer name
    // passes through them.
    if (entry.kind == PackageArchiveEntry::Kind::SymbolicLink) {
        node->kind = Node::Kind::Link;
        node->target = entry.linkTarget;
    } else if (entry.kind == PackageArchiveEntry::Kind::File) {
        node->kind = Node::Kind::File;
    }
    return node;
}

void PackageLinkResolver::check() {
    for (Node* link : links_) {
        // Links reached while resolving this one still report this link in messages.
        checking_ = &link->name;
        resolve(link);
    }
}

void PackageLinkResolver::refuse(const std::string& rule) const {
    throw PackageArchiveError(archivePath_ + ": entry \"" + printableName(checking_ ? *checking_ : std::string()) +
                              "\" " + rule);
}

// A package folder keeps what the destination has at its place only when that is a real folder
// there and its parent folder is kept too (the unpacking merges folders, and replaces anything else).
bool PackageLinkResolver::mergesWithDisk(Node* folder) {
    if (folder->disk == Node::Disk::Unknown) {
        // Set to Apart before recursing. A folder whose parent is apart stays apart without any
        // disk access.
        folder->disk = Node::Disk::Apart;
        if (folder->parent && mergesWithDisk(folder->parent)) {
            // The last component joins the parent's disk path: "a/b" under "/dest/a" gives
            // "/dest/a/b".
            std::string path = folder->parent->diskPath + "/" + folder->name.substr(folder->name.rfind('/') + 1);
            struct stat st{};
            if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                folder->disk = Node::Disk::Merged;
                folder->diskPath = std::move(path);
            }
        }
    }
    return folder->disk == Node::Disk::Merged;
}

PackageLinkResolver::Node* PackageLinkResolver::lookOnDisk(Node* folder, const std::string& name) {
    if (++diskLookups_ > kMaxDiskLookups) refuse("is a symbolic link that leads through too much of the destination to check");
    std::string path = folder->diskPath + "/" + name;
    if (path.size() >= PATH_MAX) refuse("is a symbolic link that leads through a path too long to check");
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) {
        // Nothing there, or a file above it: the walk goes on below nothing.
        if (errno == ENOENT || errno == ENOTDIR) return nullptr;
        refuse("is a symbolic link that cannot be checked against \"" + printableName(path) + "\" (" +
               std::strerror(errno) + ")");
    }
    auto node = std::make_unique<Node>();
    node->parent = folder;
    node->name = path;
    node->onDiskOnly = true;
    // A folder found on disk merges too, so its own children are looked up on disk.
    if (S_ISDIR(st.st_mode)) {
        node->diskPath = path;
        node->disk = Node::Disk::Merged;
    } else if (S_ISLNK(st.st_mode)) {
        node->kind = Node::Kind::Link;
        std::vector<char> target(PATH_MAX);
        ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) refuse("is a symbolic link that cannot be checked against \"" + printableName(path) + "\"");
        // readlink does not terminate the string, so the returned length is what is kept.
        node->target.assign(target.data(), static_cast<std::size_t>(length));
    } else {
        node->kind = Node::Kind::File;
    }
    Node* found = node.get();
    // Kept as a child, so the next lookup of this name is found in the map.
    folder->children.emplace(name, std::move(node));
    return found;
}

// The node at `name` in `folder`: the package's, else the destination's where the folder merges.
PackageLinkResolver::Node* PackageLinkResolver::child(Node* folder, const std::string& name) {
    auto it = folder->children.find(name);
    if (it != folder->children.end()) return it->second.get();
    if (destination_ && mergesWithDisk(folder)) return lookOnDisk(folder, name);
    return nullptr;
}

PackageLinkResolver::Position PackageLinkResolver::walk(Position at, const std::string& target, std::size_t& hops) {
    // nesting_ is 1 only while the link under check is walked directly, not a link it passes
    // through.
    if (!target.empty() && target.front() == '/') {
        refuse(nesting_ == 1 ? "is a symbolic link to an absolute path"
                             : "is a symbolic link that leads through a link to an absolute path");
    }
    std::size_t start = 0;
    // The `<=` handles the component after the last slash. A trailing slash yields an empty part,
    // which is skipped.
    while (start <= target.size()) {
        std::size_t slash = target.find('/', start);
        if (slash == std::string::npos) slash = target.size();
        std::string part = target.substr(start, slash - start);
        start = slash + 1;
        if (++components_ > kMaxComponents) refuse("is part of links too long to check");
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." first climbs out of missing levels. From "a" with two missing levels, "../.."
            // returns to "a". At the root it leaves the destination.
            if (at.missing > 0) {
                --at.missing;
            } else if (!at.node->parent) {
                refuse("is a symbolic link that points outside the destination");
            } else {
                at.node = at.node->parent;
            }
            continue;
        }
        // Nothing can exist below a file or below nothing, so only the depth is counted.
        if (at.missing > 0 || at.node->kind != Node::Kind::Folder) {
            ++at.missing;  // below a file or nothing: nothing exists
            continue;
        }
        Node* next = child(at.node, part);
        if (!next) {
            ++at.missing;
        } else if (next->kind == Node::Kind::Link) {
            // A link met mid-walk is resolved (or taken from memory), and the walk continues from
            // where it leads, adding its hops.
            at = resolve(next);
            hops += next->hops;
        } else {
            at = {next, 0};
        }
    }
    return at;
}

PackageLinkResolver::Position PackageLinkResolver::resolve(Node* link) {
    if (link->state == Node::State::Resolved) return link->resolved;
    if (link->state == Node::State::Resolving) refuse("is part of a cycle of symbolic links");
    // Links resolved within links nest no deeper than the system follows them.
    if (nesting_ >= kMaxLinkHops) refuse("resolves through more than 40 symbolic links");
    link->state = Node::State::Resolving;
    ++nesting_;
    std::size_t hops = 1;
    // Relative targets start from the folder holding the link, as the system resolves them.
    link->resolved = walk({link->parent, 0}, link->target, hops);
    --nesting_;
    // Hops include those of nested links: a link to a link to a link totals 3.
    if (hops > kMaxLinkHops) refuse("resolves through more than 40 symbolic links");
    link->hops = hops;
    link->state = Node::State::Resolved;
    return link->resolved;
}
