/*
 * A thread follows the archive while the download appends to it and inflates each file entry into
 * a private staging folder. The constructor starts that thread only when the destination is a real
 * folder, the archive opens and a staging folder can be made. bytesWritten raises the written
 * count, and unpackEntries waits on it through waitFor, walking from local header to local header.
 * finish or the destructor stops the thread and joins it. Every shared count and flag is read and
 * changed under mutex_, and each change is signalled through changed_.
 */
#include "installer/engine/PackageEarlyUnpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "installer/engine/FolderSteps.h"
#include "installer/engine/PackageArchive.h"
#include "installer/engine/ZipEntryInflater.h"
#include "installer/engine/ZipRecords.h"
#include "platform/foundation/FileDescriptor.h"

namespace {

using zip_records::kLocalHeaderSize;

// lstat, so a symbolic link to a folder does not count as one.
bool isFolder(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}


}  // namespace

PackageEarlyUnpacker::PackageEarlyUnpacker(std::string archivePath, std::string destination)
    : archivePath_(std::move(archivePath)), destination_(std::move(destination)) {
    // Each early return leaves thread_ unjoinable, so waitUntilIdle returns at once and finish
    // returns an empty Result.
    if (!isFolder(destination_)) return;
    archive_ = FileDescriptor::open(archivePath_, O_RDONLY);
    if (!archive_.isValid()) return;
    try {
        staging_ = std::make_unique<PackageStaging>(destination_);
    } catch (const std::system_error&) {
        return;  // the unpacking after the download meets the same folder and says what is wrong
    }
    // The thread starts last, once archive_ and staging_ exist. It sets stopped_ whichever way
    // unpackEntries returns, so waitUntilIdle always wakes.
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
        // Set under the lock although it is atomic, so that a waiter checking its predicate cannot
        // miss this notification.
        abandoned_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PackageEarlyUnpacker::bytesWritten(std::uint64_t total) {
    {
        std::lock_guard lock(mutex_);
        // std::max keeps the count from going down when a smaller or repeated total is reported.
        written_ = std::max(written_, total);
    }
    changed_.notify_all();
}

void PackageEarlyUnpacker::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;
    // Idle means the thread is blocked in waitFor on bytes not yet written. For example, with
    // awaited_ 130 and written_ 100 this returns. After bytesWritten(200) it waits again until the
    // thread asks for more.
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
    // With nothing unpacked, the staging folder is released here and Result carries none.
    if (entries_.empty()) {
        staging_.reset();
        return result;
    }
    result.staging = std::move(staging_);
    result.entries = std::move(entries_);
    // Tells the caller that the staging folder holds more than `entries`.
    result.rejectedEntry = rejectedEntry_;
    return result;
}

bool PackageEarlyUnpacker::readAll(void* bytes, std::size_t length, std::uint64_t offset) const {
    // A short read or an error counts as failure.
    return archive_.readAt(bytes, length, offset) == static_cast<ssize_t>(length);
}

bool PackageEarlyUnpacker::waitFor(std::uint64_t end) {
    std::unique_lock lock(mutex_);
    // awaited_ is raised only when the bytes are missing, so waitUntilIdle does not take an
    // inflating thread for an idle one.
    if (end > written_) {
        awaited_ = end;
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return written_ >= end || complete_ || abandoned_; });
    // complete_ ends the wait, but the call still fails when the archive stopped short of `end`.
    return written_ >= end && !abandoned_;
}

void PackageEarlyUnpacker::unpackEntries() {
    // When the free space is unknown, any file with a nonzero declared size stops early unpacking.
    const std::uint64_t available = folder_steps::freeSpaceAt(destination_).value_or(0);
    std::uint64_t declared = 0;
    std::uint64_t offset = 0;
    for (;;) {
        {
            // Once the download is complete the unpacking after it takes what is left, on all
            // processors.
            std::lock_guard lock(mutex_);
            if (complete_ || abandoned_) return;
        }
        std::array<std::uint8_t, kLocalHeaderSize> bytes{};
        if (!waitFor(offset + kLocalHeaderSize) || !readAll(bytes.data(), bytes.size(), offset)) return;
        // Anything but a local header: the central directory, or not an archive.
        const std::optional<zip_records::LocalHeader> header = zip_records::parseLocalHeader(bytes.data());
        if (!header) return;
        // With a data descriptor the header's sizes and CRC need not be final, so the entry cannot
        // be checked against them.
        if (header->flags & (zip_records::kEncryptedFlags | zip_records::kDataDescriptorFlag)) return;
        if (header->method != zip_records::kStored && header->method != zip_records::kDeflated) return;
        // Saturated sizes live in a zip64 extra field, which is not read here.
        if (header->compressedSize == zip_records::kSaturated || header->size == zip_records::kSaturated) return;
        if (header->method == zip_records::kStored && header->compressedSize != header->size) return;
        Entry entry;
        entry.localHeaderOffset = offset;
        entry.compressionMethod = header->method;
        entry.crc = header->crc;
        entry.compressedSize = header->compressedSize;
        entry.size = header->size;
        const std::uint16_t nameLength = header->nameLength;

        // The data begins past the header's variable part, so waiting for dataOffset covers the
        // whole name.
        const std::uint64_t dataOffset = offset + header->length();
        entry.name.resize(nameLength);
        if (!waitFor(dataOffset) || !readAll(entry.name.data(), nameLength, offset + kLocalHeaderSize)) return;
        // A trailing "/" marks a folder. It is stripped because checkEntryName takes names without
        // it.
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        try {
            PackageArchive::checkEntryName(archivePath_, folder ? entry.name.substr(0, entry.name.size() - 1) : entry.name);
        } catch (const PackageArchiveError&) {
            return;
        }
        // Advanced before the folder `continue`, so that the next header is looked for after this
        // entry's data.
        offset = dataOffset + entry.compressedSize;
        if (folder) continue;  // folders are made by the unpacking after the download, with their permissions
        declared += entry.size;
        // The sum runs over all files so far. Three files of 40 MB against 100 MB free stop at the
        // third.
        if (declared > available) return;
        // The whole compressed data must be present, so inflating never reads unwritten bytes.
        if (!waitFor(offset)) return;
        if (!unpackFile(entry, dataOffset)) {
            // unpackFile may have left folders behind, so the staging folder must not be taken
            // over.
            rejectedEntry_ = true;
            return;
        }
        entries_.push_back(std::move(entry));
    }
}

bool PackageEarlyUnpacker::unpackFile(const Entry& entry, std::uint64_t dataOffset) {
    const std::size_t slash = entry.name.rfind('/');
    std::string failedFolder;
    if (slash != std::string::npos && folder_steps::createFolders(staging_->path(), entry.name.substr(0, slash), 0700, failedFolder) != 0) {
        return false;
    }
    const std::string path = staging_->path() + "/" + entry.name;
    // O_EXCL and O_NOFOLLOW refuse anything already at the path. A second entry with the same name
    // therefore fails here and marks the result as rejected.
    FileDescriptor file = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (!file.isValid()) return false;
    const ZipEntryInflater::Data data{dataOffset, entry.compressedSize, entry.size, entry.crc, entry.compressionMethod};
    const auto result = ZipEntryInflater::inflate(
        archive_, data, [&](const std::uint8_t* bytes, std::size_t n) { return file.writeAll(bytes, n) == 0; },
        &abandoned_);
    // Written out while the download goes on: the flush before the move into place then finds
    // little left to write.
    if (result == ZipEntryInflater::Result::complete) ::sync_file_range(file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    // close is checked because a write error can surface only then.
    const bool good = result == ZipEntryInflater::Result::complete && file.close() == 0;
    // Only the file is removed. Folders made for it stay, hence rejectedEntry_.
    if (!good) ::unlink(path.c_str());
    return good;
}
