#include "installer/engine/PackageEarlyUnpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "installer/engine/PackageArchive.h"
#include "installer/engine/ZipFormat.h"
#include "platform/foundation/FileDescriptor.h"

namespace {

using zip_format::kLocalHeaderSize;
using zip_format::little;

// Encrypted (0), data descriptor after the data (3), strong encryption (6), masked header (13).
constexpr std::uint16_t kUnsupportedFlags = 0x0001 | 0x0008 | 0x0040 | 0x2000;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::size_t kChunk = 256 * 1024;

bool isFolder(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::uint64_t freeSpaceOf(const std::string& folder) {
    struct statvfs fs{};
    if (::statvfs(folder.c_str(), &fs) != 0) return 0;
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

}  // namespace

PackageEarlyUnpacker::PackageEarlyUnpacker(std::string archivePath, std::string destination)
    : archivePath_(std::move(archivePath)), destination_(std::move(destination)) {
    if (!isFolder(destination_)) return;
    archive_ = FileDescriptor::open(archivePath_, O_RDONLY);
    if (!archive_.isValid()) return;
    try {
        staging_ = std::make_unique<PackageStaging>(destination_);
    } catch (const std::system_error&) {
        return;  // the unpacking after the download meets the same folder and says what is wrong
    }
    thread_ = std::thread([this] {
        unpackEntries();
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    });
}

PackageEarlyUnpacker::~PackageEarlyUnpacker() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PackageEarlyUnpacker::bytesWritten(std::uint64_t total) {
    {
        std::lock_guard lock(mutex_);
        written_ = std::max(written_, total);
    }
    changed_.notify_all();
}

void PackageEarlyUnpacker::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;
    changed_.wait(lock, [&] { return stopped_ || awaited_ > written_; });
}

PackageEarlyUnpacker::Result PackageEarlyUnpacker::finish() {
    {
        std::lock_guard lock(mutex_);
        complete_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    Result result;
    if (entries_.empty()) {
        staging_.reset();
        return result;
    }
    result.staging = std::move(staging_);
    result.entries = std::move(entries_);
    result.rejectedEntry = rejectedEntry_;
    return result;
}

bool PackageEarlyUnpacker::readAll(void* bytes, std::size_t length, std::uint64_t offset) const {
    return archive_.readAt(bytes, length, offset) == static_cast<ssize_t>(length);
}

bool PackageEarlyUnpacker::waitFor(std::uint64_t end) {
    std::unique_lock lock(mutex_);
    if (end > written_) {
        awaited_ = end;
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return written_ >= end || complete_ || abandoned_; });
    return written_ >= end && !abandoned_;
}

void PackageEarlyUnpacker::unpackEntries() {
    const std::uint64_t available = freeSpaceOf(destination_);
    std::uint64_t declared = 0;
    std::uint64_t offset = 0;
    for (;;) {
        {
            // Once the download is complete the unpacking after it takes what is left, on all
            // processors.
            std::lock_guard lock(mutex_);
            if (complete_ || abandoned_) return;
        }
        std::array<std::uint8_t, kLocalHeaderSize> header{};
        if (!waitFor(offset + kLocalHeaderSize) || !readAll(header.data(), header.size(), offset)) return;
        if (little(&header[0], 4) != zip_format::kLocalSignature) return;  // the central directory, or not an archive
        const std::uint16_t flags = static_cast<std::uint16_t>(little(&header[6], 2));
        Entry entry;
        entry.localHeaderOffset = offset;
        entry.compressionMethod = static_cast<std::uint16_t>(little(&header[8], 2));
        entry.crc = static_cast<std::uint32_t>(little(&header[14], 4));
        entry.compressedSize = little(&header[18], 4);
        entry.size = little(&header[22], 4);
        const std::uint16_t nameLength = static_cast<std::uint16_t>(little(&header[26], 2));
        const std::uint16_t extraLength = static_cast<std::uint16_t>(little(&header[28], 2));
        if ((flags & kUnsupportedFlags) != 0) return;
        if (entry.compressionMethod != kStored && entry.compressionMethod != kDeflated) return;
        if (entry.compressedSize == 0xffffffff || entry.size == 0xffffffff) return;  // zip64 sizes
        if (entry.compressionMethod == kStored && entry.compressedSize != entry.size) return;

        const std::uint64_t dataOffset = offset + kLocalHeaderSize + nameLength + extraLength;
        entry.name.resize(nameLength);
        if (!waitFor(dataOffset) || !readAll(entry.name.data(), nameLength, offset + kLocalHeaderSize)) return;
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        try {
            PackageArchive::checkEntryName(archivePath_, folder ? entry.name.substr(0, entry.name.size() - 1) : entry.name);
        } catch (const PackageArchiveError&) {
            return;
        }
        offset = dataOffset + entry.compressedSize;
        if (folder) continue;  // folders are made by the unpacking after the download, with their permissions
        declared += entry.size;
        if (declared > available) return;
        if (!waitFor(offset)) return;
        if (!unpackFile(entry, dataOffset)) {
            rejectedEntry_ = true;
            return;
        }
        entries_.push_back(std::move(entry));
    }
}

bool PackageEarlyUnpacker::createParentFolders(const std::string& name) {
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        const std::string folder = staging_->path() + "/" + name.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(folder))) return false;
    }
    return true;
}

bool PackageEarlyUnpacker::unpackFile(const Entry& entry, std::uint64_t dataOffset) {
    if (!createParentFolders(entry.name)) return false;
    const std::string path = staging_->path() + "/" + entry.name;
    FileDescriptor file = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (!file.isValid()) return false;

    z_stream stream{};
    const bool deflated = entry.compressionMethod == kDeflated;
    if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        ::unlink(path.c_str());
        return false;
    }
    std::vector<unsigned char> in(kChunk), out(deflated ? kChunk : 0);
    std::uint64_t read = 0, produced = 0;
    uLong crc = crc32(0, nullptr, 0);
    bool ended = !deflated;
    bool good = true;
    while (good && read < entry.compressedSize) {
        if (abandoned_) {
            good = false;
            break;
        }
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, entry.compressedSize - read));
        if (!readAll(in.data(), take, dataOffset + read)) {
            good = false;
            break;
        }
        read += take;
        if (!deflated) {
            crc = crc32(crc, in.data(), static_cast<uInt>(take));
            produced += take;
            good = file.writeAll(in.data(), take) == 0;
            continue;
        }
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(take);
        while (good && stream.avail_in > 0 && !ended) {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) {
                good = false;
                break;
            }
            const std::size_t n = out.size() - stream.avail_out;
            produced += n;
            // An entry that inflates past its declared length is not what its header says.
            if (produced > entry.size) {
                good = false;
                break;
            }
            crc = crc32(crc, out.data(), static_cast<uInt>(n));
            good = file.writeAll(out.data(), n) == 0;
            ended = status == Z_STREAM_END;
        }
        // Data left over after the end of the deflated stream does not belong to the entry.
        if (ended && (stream.avail_in > 0 || read < entry.compressedSize)) good = false;
    }
    if (deflated) inflateEnd(&stream);
    good = good && ended && produced == entry.size && crc == entry.crc && file.close() == 0;
    if (!good) ::unlink(path.c_str());
    return good;
}
