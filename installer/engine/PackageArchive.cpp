/*
 * Reads a zip package's central directory into checked entries. Each name, encryption flag and
 * compression method is vetted; the Unix mode in the external attributes gives the entry's kind
 * and permissions; and a symbolic link's target is inflated at once. validate() then refuses
 * duplicate names, paths below a file or link, and links the resolver rejects. Extraction uses
 * checkLinksAgainst with the real destination, declaredSize and directories to plan the work, and
 * a Reader to inflate each entry into a sink. Every refusal throws PackageArchiveError naming the
 * archive and the printable entry name.
 */
#include "installer/engine/PackageArchive.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "installer/engine/PackageLinkResolver.h"
#include "installer/engine/PrintableName.h"
#include "installer/engine/ZipCentralDirectory.h"
#include "installer/engine/ZipEntryInflater.h"

namespace {

// Link targets longer than this are refused before inflating, so a link entry never builds a large
// string.
constexpr std::size_t kMaxLinkTarget = 4096;

// Example message: pkg.zip: entry "a/b" appears twice.
[[noreturn]] void refuse(const std::string& archive, const std::string& entry, const std::string& rule) {
    throw PackageArchiveError(archive + ": entry \"" + printableName(entry) + "\" " + rule);
}

// Empty parts are kept: "a//b" gives a, "" and b, and "" gives one empty part, which
// checkEntryName refuses.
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

// Joins the first count parts: for a, b, c and a count of 2 it answers "a/b".
std::string join(const std::vector<std::string>& parts, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) s += '/';
        s += parts[i];
    }
    return s;
}

// Inflates the entry into sink, never past its declared size; checks the length and the CRC.
void inflateEntry(const FileDescriptor& file, const std::string& path, const PackageArchiveEntry& entry,
                  const std::function<void(const char*, std::size_t)>& sink) {
    const ZipEntryInflater::Data data{entry.dataOffset, entry.compressedSize, entry.size, entry.crc, entry.compressionMethod};
    const auto result = ZipEntryInflater::inflate(file, data, [&](const std::uint8_t* bytes, std::size_t n) {
        sink(reinterpret_cast<const char*>(bytes), n);
        return true;
    });
    // A read failure is reported with errno as the read left it; any other incomplete result
    // refuses the entry with the inflater's own description.
    if (result == ZipEntryInflater::Result::unreadable) {
        throw PackageArchiveError(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    if (result != ZipEntryInflater::Result::complete) refuse(path, entry.name, ZipEntryInflater::describe(result));
}

FileDescriptor openArchive(const std::string& path) {
    FileDescriptor file = FileDescriptor::open(path, O_RDONLY);
    if (!file.isValid()) throw PackageArchiveError(path + ": cannot be read (" + std::strerror(errno) + ")");
    return file;
}

void checkName(const std::string& archive, const std::string& name) {
    // Applied to the raw central-directory name, before any trailing slash is stripped.
    if (name.size() > PackageArchive::maxNameLength) {
        refuse(archive, name, "has a name that is too long (" + std::to_string(name.size()) + " bytes, at most " +
                                  std::to_string(PackageArchive::maxNameLength) + ")");
    }
    if (name.find('\0') != std::string::npos) refuse(archive, name, "contains a NUL in its name");
    if (hasControlCharacter(name)) refuse(archive, name, "contains a control character in its name");
}

}  // namespace

PackageArchive::PackageArchive(std::string path) : path_(std::move(path)) {
    ZipCentralDirectory directory(path_);
    // An archive without entries is refused outright.
    if (directory.entries().empty()) throw PackageArchiveError(path_ + ": the archive is empty");
    // This one descriptor serves every link target read during construction.
    FileDescriptor file = openArchive(path_);
    entries_.reserve(directory.entries().size());
    for (std::uint64_t index = 0; index < directory.entries().size(); ++index) {
        const auto& stored = directory.entries()[index];
        checkName(path_, stored.name);
        if (stored.flags & zip_records::kEncryptedFlags) refuse(path_, stored.name, "is encrypted");
        if (stored.method != zip_records::kStored && stored.method != zip_records::kDeflated) {
            refuse(path_, stored.name, "is compressed with a method that cannot be read");
        }

        PackageArchiveEntry entry;
        // A trailing slash marks a directory even without Unix attributes: "app/Contents/" becomes
        // "app/Contents", a directory.
        bool namedAsDirectory = !stored.name.empty() && stored.name.back() == '/';
        entry.name = namedAsDirectory ? stored.name.substr(0, stored.name.size() - 1) : stored.name;
        entry.size = stored.size;
        entry.index = index;
        entry.localHeaderOffset = stored.localHeaderOffset;
        entry.dataOffset = stored.dataOffset;
        entry.compressedSize = stored.compressedSize;
        entry.compressionMethod = stored.method;
        entry.crc = stored.crc;

        // Only archives made on Unix carry a mode in the high 16 bits of the external attributes;
        // from any other system the mode is 0, and the entry keeps its default kind unless it is
        // named as a directory.
        unsigned mode = stored.system == zip_records::kUnixSystem ? stored.externalAttributes >> 16 : 0;
        // The link test comes before the directory test, so a link mode wins over a trailing
        // slash.
        if (S_ISLNK(mode)) {
            entry.kind = PackageArchiveEntry::Kind::SymbolicLink;
        } else if (S_ISDIR(mode) || namedAsDirectory) {
            entry.kind = PackageArchiveEntry::Kind::Directory;
        }
        unsigned defaultMode = entry.kind == PackageArchiveEntry::Kind::Directory ? 0755 : 0644;
        // Only the nine permission bits are kept: mode 0100750 gives 0750, and a mode without them
        // gives 0755 for directories and 0644 otherwise, so no setuid or sticky bit is carried
        // over.
        entry.permissions = (mode & 0777) ? (mode & 0777) : defaultMode;

        if (entry.kind == PackageArchiveEntry::Kind::SymbolicLink) {
            // An empty target, or one over 4096 bytes, is refused before anything is inflated.
            if (entry.size == 0 || entry.size > kMaxLinkTarget) refuse(path_, entry.name, "is a symbolic link without a usable target");
            inflateEntry(file, path_, entry, [&](const char* bytes, std::size_t n) { entry.linkTarget.append(bytes, n); });
            // A target containing a NUL is refused, since a path ends at its first NUL.
            if (entry.linkTarget.find('\0') != std::string::npos) refuse(path_, entry.name, "is a symbolic link whose target contains a NUL");
        }
        entries_.push_back(std::move(entry));
    }
    // Checks that need every entry run only once the list is complete.
    validate();
}

void PackageArchive::validate() {
    std::map<std::string, PackageArchiveEntry::Kind> kinds;
    for (const auto& e : entries_) {
        // Names are checked after the trailing slash is stripped, so "a/" and "a" both become "a"
        // and are refused as appearing twice.
        checkEntryName(path_, e.name);
        if (!kinds.emplace(e.name, e.kind).second) refuse(path_, e.name, "appears twice");
    }
    // Nothing may lie below a file or a link: it would be written through it.
    for (const auto& e : entries_) {
        auto parts = split(e.name);
        // For "a/b/c" the prefixes "a" and "a/b" are looked up; a prefix that is no entry is
        // accepted, because folders may be implied.
        for (std::size_t n = 1; n < parts.size(); ++n) {
            auto it = kinds.find(join(parts, n));
            if (it != kinds.end() && it->second != PackageArchiveEntry::Kind::Directory) {
                refuse(path_, e.name, "lies below the file or link \"" + printableName(it->first) + "\"");
            }
        }
    }
    // Without a destination, the resolver checks links only within the archive; checkLinksAgainst
    // repeats the check with the folder to unpack into.
    PackageLinkResolver(path_, entries_, std::nullopt).check();
}

void PackageArchive::checkEntryName(const std::string& archive, const std::string& name) {
    checkName(archive, name);
    // A name that was only "/" is empty once stripped, and it is refused here.
    if (name.empty()) refuse(archive, name, "has an empty name");
    if (name.front() == '/') refuse(archive, name, "has an absolute name");
    if (name.find('\\') != std::string::npos) refuse(archive, name, "contains a backslash");
    for (const auto& part : split(name)) {
        if (part.empty() || part == "." || part == "..") refuse(archive, name, "has an empty, \".\" or \"..\" component");
    }
}

void PackageArchive::checkLinksAgainst(const std::string& destination) const {
    PackageLinkResolver(path_, entries_, destination).check();
}

// Sums every entry's declared size; a total that would pass UINT64_MAX stays at UINT64_MAX, so
// huge sizes cannot wrap the total to a small number.
std::uint64_t PackageArchive::declaredSize() const {
    std::uint64_t total = 0;
    for (const auto& e : entries_) {
        // Saturates: declared sizes are the archive's word, not to be trusted to add up.
        total = e.size > UINT64_MAX - total ? UINT64_MAX : total + e.size;
    }
    return total;
}

std::vector<std::string> PackageArchive::directories() const {
    std::set<std::string> folders;
    for (const auto& e : entries_) {
        auto parts = split(e.name);
        // A file adds its parent folders, and a directory adds itself as well: "a/b/c.txt" gives
        // "a" and "a/b".
        std::size_t own = e.kind == PackageArchiveEntry::Kind::Directory ? parts.size() : parts.size() - 1;
        for (std::size_t n = 1; n <= own; ++n) folders.insert(join(parts, n));
    }
    // The set removes duplicates and sorts the folders, and because a prefix sorts first, each
    // folder comes before anything below it.
    return {folders.begin(), folders.end()};
}

// A reader opens the archive afresh and throws PackageArchiveError if the archive cannot be read.
PackageArchive::Reader::Reader(const PackageArchive& archive) : archive_(archive), file_(openArchive(archive.path())) {}

void PackageArchive::Reader::read(const PackageArchiveEntry& entry,
                                  const std::function<void(const char*, std::size_t)>& sink) {
    // Each read inflates one entry into the sink with the same length and CRC checks used during
    // construction.
    inflateEntry(file_, archive_.path(), entry, sink);
}
