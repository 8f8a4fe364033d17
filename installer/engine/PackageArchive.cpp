#include "installer/engine/PackageArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "installer/engine/PackageArchiveLayout.h"
#include "installer/engine/PackageLinkResolver.h"
#include "installer/engine/PrintableName.h"

namespace {

constexpr std::size_t kMaxLinkTarget = 4096;

[[noreturn]] void refuse(const std::string& archive, const std::string& entry, const std::string& rule) {
    throw PackageArchiveError(archive + ": entry \"" + printableName(entry) + "\" " + rule);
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

zip_t* openArchive(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        std::string message = path + ": not a zip archive, or a damaged one (" + zip_error_strerror(&reason) + ")";
        zip_error_fini(&reason);
        throw PackageArchiveError(message);
    }
    return archive;
}

class Handle {
public:
    explicit Handle(const std::string& path) : archive_(openArchive(path)) {}
    ~Handle() {
        if (archive_) zip_discard(archive_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    zip_t* get() const { return archive_; }
    zip_t* release() { return std::exchange(archive_, nullptr); }

private:
    zip_t* archive_;
};

// Inflates the entry into sink, never past one byte over its declared size; checks the length
// and the CRC.
void inflateEntry(zip_t* archive, const std::string& path, const PackageArchiveEntry& entry,
                  const std::function<void(const char*, std::size_t)>& sink) {
    zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
    if (!file) refuse(path, entry.name, std::string("cannot be opened (") + zip_strerror(archive) + ")");
    static thread_local std::vector<char> buffer(256 * 1024);
    std::uint64_t total = 0;
    while (true) {
        std::uint64_t wanted = std::min<std::uint64_t>(buffer.size(), entry.size - total + 1);
        zip_int64_t n = zip_fread(file, buffer.data(), wanted);
        if (n < 0) {
            bool crc = zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC;
            std::string reason = zip_file_strerror(file);
            zip_fclose(file);
            refuse(path, entry.name, crc ? "does not match its CRC" : "is damaged (" + reason + ")");
        }
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        if (total > entry.size) {
            zip_fclose(file);
            refuse(path, entry.name, "inflates past its declared size");
        }
        sink(buffer.data(), static_cast<std::size_t>(n));
    }
    int closed = zip_fclose(file);
    if (total != entry.size) refuse(path, entry.name, "is shorter than its declared size");
    if (closed == ZIP_ER_CRC) refuse(path, entry.name, "does not match its CRC");
    if (closed != 0) refuse(path, entry.name, "cannot be read to its end");
}

void checkName(const std::string& archive, const std::string& name) {
    if (name.size() > PackageArchive::maxNameLength) {
        refuse(archive, name, "has a name that is too long (" + std::to_string(name.size()) + " bytes, at most " +
                                  std::to_string(PackageArchive::maxNameLength) + ")");
    }
    if (name.find('\0') != std::string::npos) refuse(archive, name, "contains a NUL in its name");
    if (hasControlCharacter(name)) refuse(archive, name, "contains a control character in its name");
}

}  // namespace

PackageArchive::PackageArchive(std::string path) : path_(std::move(path)) {
    PackageArchiveLayout layout(path_);
    // libzip refuses an archive with a name twice before it can be told which; say so here.
    std::set<std::string_view> names;
    for (const auto& stored : layout.entries()) {
        if (!names.insert(stored.name).second) refuse(path_, stored.name, "appears twice");
    }
    // Opened without libzip's own consistency check (ZIP_CHECKCONS), which refuses the zip64
    // archives of Info-ZIP's `zip -fz`: the layout has checked what matters, every entry inside
    // the file and none sharing bytes, and names and sizes are compared with libzip's below.
    Handle handle(path_);
    zip_t* archive = handle.get();
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count == 0) throw PackageArchiveError(path_ + ": the archive is empty");
    if (count < 0 || static_cast<std::uint64_t>(count) != layout.entries().size()) {
        throw PackageArchiveError(path_ + ": the central directory is damaged (its entries cannot be counted)");
    }
    entries_.reserve(layout.entries().size());
    for (std::uint64_t index = 0; index < layout.entries().size(); ++index) {
        const auto& stored = layout.entries()[index];
        checkName(path_, stored.name);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &st) != 0) refuse(path_, stored.name, "cannot be read");
        if (!(st.valid & ZIP_STAT_NAME) || stored.name != st.name || st.size != stored.size ||
            st.comp_size != stored.compressedSize) {
            refuse(path_, stored.name, "is described differently in different places of the archive");
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            refuse(path_, stored.name, "is encrypted");
        }
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
            refuse(path_, stored.name, "is compressed with a method that cannot be read");
        }

        PackageArchiveEntry entry;
        bool namedAsDirectory = !stored.name.empty() && stored.name.back() == '/';
        entry.name = namedAsDirectory ? stored.name.substr(0, stored.name.size() - 1) : stored.name;
        entry.size = st.size;
        entry.index = index;
        entry.localHeaderOffset = stored.start;
        entry.compressedSize = stored.compressedSize;
        entry.compressionMethod = static_cast<std::uint16_t>(st.comp_method);
        entry.crc = st.crc;

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
            refuse(path_, stored.name, "cannot be read");
        }
        unsigned mode = system == ZIP_OPSYS_UNIX ? attributes >> 16 : 0;
        if (S_ISLNK(mode)) {
            entry.kind = PackageArchiveEntry::Kind::SymbolicLink;
        } else if (S_ISDIR(mode) || namedAsDirectory) {
            entry.kind = PackageArchiveEntry::Kind::Directory;
        }
        unsigned defaultMode = entry.kind == PackageArchiveEntry::Kind::Directory ? 0755 : 0644;
        entry.permissions = (mode & 0777) ? (mode & 0777) : defaultMode;

        if (entry.kind == PackageArchiveEntry::Kind::SymbolicLink) {
            if (entry.size == 0 || entry.size > kMaxLinkTarget) refuse(path_, entry.name, "is a symbolic link without a usable target");
            inflateEntry(archive, path_, entry, [&](const char* bytes, std::size_t n) { entry.linkTarget.append(bytes, n); });
            if (entry.linkTarget.find('\0') != std::string::npos) refuse(path_, entry.name, "is a symbolic link whose target contains a NUL");
        }
        entries_.push_back(std::move(entry));
    }
    validate();
}

void PackageArchive::validate() {
    std::map<std::string, PackageArchiveEntry::Kind> kinds;
    for (const auto& e : entries_) {
        checkEntryName(path_, e.name);
        if (!kinds.emplace(e.name, e.kind).second) refuse(path_, e.name, "appears twice");
    }
    // Nothing may lie below a file or a link: it would be written through it.
    for (const auto& e : entries_) {
        auto parts = split(e.name);
        for (std::size_t n = 1; n < parts.size(); ++n) {
            auto it = kinds.find(join(parts, n));
            if (it != kinds.end() && it->second != PackageArchiveEntry::Kind::Directory) {
                refuse(path_, e.name, "lies below the file or link \"" + printableName(it->first) + "\"");
            }
        }
    }
    PackageLinkResolver(path_, entries_, std::nullopt).check();
}

void PackageArchive::checkEntryName(const std::string& archive, const std::string& name) {
    checkName(archive, name);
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
        std::size_t own = e.kind == PackageArchiveEntry::Kind::Directory ? parts.size() : parts.size() - 1;
        for (std::size_t n = 1; n <= own; ++n) folders.insert(join(parts, n));
    }
    return {folders.begin(), folders.end()};
}

PackageArchive::Reader::Reader(const PackageArchive& archive)
    : archive_(archive), handle_(Handle(archive.path()).release()) {}

PackageArchive::Reader::~Reader() { zip_discard(static_cast<zip_t*>(handle_)); }

void PackageArchive::Reader::read(const PackageArchiveEntry& entry,
                                  const std::function<void(const char*, std::size_t)>& sink) {
    inflateEntry(static_cast<zip_t*>(handle_), archive_.path(), entry, sink);
}
