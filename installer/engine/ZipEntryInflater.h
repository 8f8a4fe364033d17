#pragma once

// Inflates one entry of a zip archive — stored or deflated — from the archive file, handing its
// bytes on in blocks, and checks that they come to exactly the declared size and CRC. It stops as
// soon as the bytes run past the declared size, so that no entry can write more than it declares.
// The one inflater of the installer: the unpacking while the package downloads and the unpacking
// after it both use it.

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/foundation/FileDescriptor.h"

class ZipEntryInflater {
public:
    // Where an entry's data lies and what it must inflate to.
    struct Data {
        std::uint64_t offset = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        std::uint16_t method = 0;
    };

    enum class Result {
        complete,
        unsupportedMethod,  // neither stored nor deflated
        unreadable,         // the archive could not be read (errno tells why)
        damaged,            // the deflated data is not a deflate stream, or has bytes after its end
        tooLong,            // inflates past the declared size
        tooShort,           // ends before the declared size
        crcMismatch,
        stopped,            // the sink or `stop` ended it
    };

    // Takes each inflated block; answers false to stop.
    using Sink = std::function<bool(const std::uint8_t* bytes, std::size_t length)>;

    // Inflates the entry from `file`; `stop`, when given, is looked at between blocks.
    static Result inflate(const FileDescriptor& file, const Data& data, const Sink& sink,
                          const std::atomic<bool>* stop = nullptr);

    // What the result says of the entry, for a message: "does not match its CRC".
    static const char* describe(Result result);
};
