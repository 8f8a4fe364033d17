#include "installer/engine/PackageArchive.h"

#include <sys/stat.h>
#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr unsigned kUnixHost = 3;          // "version made by" host system of Unix archivers
constexpr std::size_t kMaxNameLength = 4096;
constexpr std::size_t kMaxLinkTarget = 4096;
constexpr int kMaxLinkHops = 40;

[[noreturn]] void refuse(const std::string& archive, const std::string& entry, const std::string& rule) {
    throw PackageArchiveError(archive + ": entry \"" + entry + "\" " + rule);
}

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) s += '/';
        s += parts[i];
    }
    return s;
}

class Handle {
public:
    explicit Handle(const std::string& path) : file_(unzOpen64(path.c_str())) {
        if (!file_) throw PackageArchiveError(path + ": not a zip archive, or it cannot be read");
    }
    ~Handle() {
        if (file_) unzClose(file_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    unzFile get() const { return file_; }
    unzFile release() { return std::exchange(file_, nullptr); }

private:
    unzFile file_;
};

// Inflates the current entry of `file` into sink; checks the length and the CRC.
void inflateCurrent(unzFile file, const std::string& archive, const PackageArchiveEntry& entry,
                    const std::function<void(const char*, std::size_t)>& sink) {
    if (unzOpenCurrentFile(file) != UNZ_OK) refuse(archive, entry.name, "cannot be opened (encrypted or damaged)");
    static thread_local std::vector<char> buffer(256 * 1024);
    std::uint64_t total = 0;
    int n = 0;
    while ((n = unzReadCurrentFile(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        total += static_cast<std::uint64_t>(n);
        if (total > entry.size) {
            unzCloseCurrentFile(file);
            refuse(archive, entry.name, "holds more data than its declared size");
        }
        sink(buffer.data(), static_cast<std::size_t>(n));
    }
    int closed = unzCloseCurrentFile(file);
    if (n < 0) refuse(archive, entry.name, "is damaged (inflating failed)");
    if (total != entry.size) refuse(archive, entry.name, "is shorter than its declared size");
    if (closed == UNZ_CRCERROR) refuse(archive, entry.name, "does not match its CRC");
    if (closed != UNZ_OK) refuse(archive, entry.name, "cannot be read to its end");
}

}  // namespace

PackageArchive::PackageArchive(std::string path) : path_(std::move(path)) {
    Handle handle(path_);
    unzFile file = handle.get();
    int status = unzGoToFirstFile(file);
    if (status == UNZ_END_OF_LIST_OF_FILE) throw PackageArchiveError(path_ + ": the archive is empty");
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        char name[kMaxNameLength + 1] = {};
        if (unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            throw PackageArchiveError(path_ + ": the central directory is damaged");
        }
        if (info.size_filename > kMaxNameLength) refuse(path_, std::string(name), "has a name that is too long");
        std::string raw(name, info.size_filename);
        if (std::strlen(name) != info.size_filename) refuse(path_, raw.substr(0, std::strlen(name)), "contains a NUL in its name");

        PackageArchiveEntry entry;
        bool namedAsDirectory = !raw.empty() && raw.back() == '/';
        entry.name = namedAsDirectory ? raw.substr(0, raw.size() - 1) : raw;
        entry.size = info.uncompressed_size;
        unz64_file_pos position{};
        unzGetFilePos64(file, &position);
        entry.position = position.pos_in_zip_directory;
        entry.directoryNumber = position.num_of_file;

        unsigned mode = (info.version >> 8) == kUnixHost ? static_cast<unsigned>(info.external_fa >> 16) : 0;
        if (S_ISLNK(mode)) {
            entry.kind = PackageArchiveEntry::Kind::SymbolicLink;
        } else if (S_ISDIR(mode) || namedAsDirectory) {
            entry.kind = PackageArchiveEntry::Kind::Directory;
        }
        unsigned defaultMode = entry.kind == PackageArchiveEntry::Kind::Directory ? 0755 : 0644;
        entry.permissions = (mode & 0777) ? (mode & 0777) : defaultMode;

        if (entry.kind == PackageArchiveEntry::Kind::SymbolicLink) {
            if (entry.size == 0 || entry.size > kMaxLinkTarget) refuse(path_, entry.name, "is a symbolic link without a usable target");
            inflateCurrent(file, path_, entry, [&](const char* bytes, std::size_t n) { entry.linkTarget.append(bytes, n); });
            if (entry.linkTarget.find('\0') != std::string::npos) refuse(path_, entry.name, "is a symbolic link whose target contains a NUL");
        }
        entries_.push_back(std::move(entry));
        status = unzGoToNextFile(file);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) throw PackageArchiveError(path_ + ": the central directory is damaged");
    validate();
}

void PackageArchive::validate() {
    std::map<std::string, PackageArchiveEntry::Kind> kinds;
    for (const auto& e : entries_) {
        if (e.name.empty()) refuse(path_, e.name, "has an empty name");
        if (e.name.front() == '/') refuse(path_, e.name, "has an absolute name");
        if (e.name.find('\\') != std::string::npos) refuse(path_, e.name, "contains a backslash");
        for (const auto& part : split(e.name)) {
            if (part.empty() || part == "." || part == "..") refuse(path_, e.name, "has an empty, \".\" or \"..\" component");
        }
        if (!kinds.emplace(e.name, e.kind).second) refuse(path_, e.name, "appears twice");
    }
    // Nothing may lie below a file or a link: it would be written through it.
    for (const auto& e : entries_) {
        auto parts = split(e.name);
        for (std::size_t n = 1; n < parts.size(); ++n) {
            auto it = kinds.find(join(parts, n));
            if (it != kinds.end() && it->second != PackageArchiveEntry::Kind::Directory) {
                refuse(path_, e.name, "lies below the file or link \"" + it->first + "\"");
            }
        }
    }
    // A link's target, followed through the archive's other links, must stay inside the folder the
    // archive is unpacked into.
    std::map<std::string, std::string> links;
    for (const auto& e : entries_) {
        if (e.kind == PackageArchiveEntry::Kind::SymbolicLink) links.emplace(e.name, e.linkTarget);
    }
    for (const auto& [name, target] : links) {
        if (!target.empty() && target.front() == '/') refuse(path_, name, "is a symbolic link to an absolute path");
        auto where = split(name);
        where.pop_back();
        std::vector<std::string> pending = split(target);
        std::reverse(pending.begin(), pending.end());
        int hops = 0;
        while (!pending.empty()) {
            std::string part = std::move(pending.back());
            pending.pop_back();
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (where.empty()) refuse(path_, name, "is a symbolic link that points outside the destination");
                where.pop_back();
                continue;
            }
            where.push_back(part);
            auto link = links.find(join(where, where.size()));
            if (link != links.end()) {
                if (++hops > kMaxLinkHops) refuse(path_, name, "is part of a cycle of symbolic links");
                where.pop_back();
                auto more = split(link->second);
                for (auto it = more.rbegin(); it != more.rend(); ++it) pending.push_back(*it);
            }
        }
    }
}

std::vector<std::string> PackageArchive::directories() const {
    std::set<std::string> folders;
    for (const auto& e : entries_) {
        auto parts = split(e.name);
        std::size_t own = e.kind == PackageArchiveEntry::Kind::Directory ? parts.size() : parts.size() - 1;
        for (std::size_t n = 1; n <= own; ++n) folders.insert(join(parts, n));
    }
    return {folders.begin(), folders.end()};
}

PackageArchive::Reader::Reader(const PackageArchive& archive) : archive_(archive), handle_(Handle(archive.path()).release()) {}

PackageArchive::Reader::~Reader() { unzClose(static_cast<unzFile>(handle_)); }

void PackageArchive::Reader::read(const PackageArchiveEntry& entry,
                                  const std::function<void(const char*, std::size_t)>& sink) {
    auto file = static_cast<unzFile>(handle_);
    unz64_file_pos position{entry.position, entry.directoryNumber};
    if (unzGoToFilePos64(file, &position) != UNZ_OK) refuse(archive_.path(), entry.name, "cannot be found again in the archive");
    inflateCurrent(file, archive_.path(), entry, sink);
}
