#pragma once

// Unpacks the entries of a package while it is still being downloaded, so that unpacking overlaps
// the transfer. A thread follows the archive as the download appends to it, reads the local header
// of each entry in turn and, once the entry's data has all arrived, inflates it into a staging
// folder in the destination, checking its length and CRC.
//
// Nothing outside that private staging folder is written, and nothing in it is trusted yet: the
// unpacking after the download (PackageUnpacker) takes the staging folder over only when the
// central directory describes every entry unpacked here exactly as its local header did (place,
// name, method, sizes, CRC), and otherwise unpacks the whole archive the usual way.
//
// Early unpacking stops for good at the first entry it cannot take: one with a data descriptor,
// zip64 sizes, encryption or a method other than stored and deflated, a name the archive would be
// refused for, data that does not inflate to its declared length and CRC, or more declared bytes
// than the destination has free. The rest is left to the unpacking after the download.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "installer/engine/PackageStaging.h"
#include "platform/foundation/FileDescriptor.h"

class PackageEarlyUnpacker {
public:
    // A file unpacked early, as its local header described it.
    struct Entry {
        std::uint64_t localHeaderOffset = 0;
        std::string name;
        std::uint16_t compressionMethod = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
    };
    // What was unpacked: the staging folder (none when nothing was) and its files in archive order.
    // `rejectedEntry`: early unpacking stopped at an entry it had begun to write (its folders, a
    // part of its file), so the staging folder holds more than `entries` and must not be taken over.
    struct Result {
        std::unique_ptr<PackageStaging> staging;
        std::vector<Entry> entries;
        bool rejectedEntry = false;
    };

    // Starts following `archivePath`, which the download has created, for unpacking into
    // `destination`. Stays idle when the destination does not exist or no staging folder can be
    // made in it: the unpacking after the download then does everything.
    PackageEarlyUnpacker(std::string archivePath, std::string destination);
    // Abandons what was unpacked.
    ~PackageEarlyUnpacker();
    PackageEarlyUnpacker(const PackageEarlyUnpacker&) = delete;
    PackageEarlyUnpacker& operator=(const PackageEarlyUnpacker&) = delete;

    // The download has written the first `total` bytes of the archive. Any thread.
    void bytesWritten(std::uint64_t total);
    // Waits until what has been written is unpacked as far as it can be: early unpacking waits for
    // more bytes or has stopped.
    void waitUntilIdle();
    // The download is complete: finishes the entry under way, stops, and hands over the result.
    Result finish();

private:
    void unpackEntries();
    // Waits until the first `end` bytes are there; false when they will not come (or must not be
    // waited for any more).
    bool waitFor(std::uint64_t end);
    // Exactly `length` bytes of the archive at `offset`.
    bool readAll(void* bytes, std::size_t length, std::uint64_t offset) const;
    bool unpackFile(const Entry& entry, std::uint64_t dataOffset);

    const std::string archivePath_;
    const std::string destination_;
    std::unique_ptr<PackageStaging> staging_;
    FileDescriptor archive_;
    std::vector<Entry> entries_;
    bool rejectedEntry_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t written_ = 0;
    std::uint64_t awaited_ = 0;  // the bytes early unpacking waits for
    bool stopped_ = false;       // early unpacking has ended
    bool complete_ = false;   // the download ended: no more bytes will come
    std::atomic<bool> abandoned_{false};  // stop at once
    std::thread thread_;
};
