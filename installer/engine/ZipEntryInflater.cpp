/*
 * Streams one zip entry's data from the archive into a sink, chunk by chunk. Deflated data goes
 * through zlib's raw inflate and stored data passes unchanged. Output is counted against the
 * declared size and checked against the CRC-32, and describe turns the resulting Result into a
 * phrase. Two per-thread buffers carry input and output, and a stop flag is checked before each
 * read.
 */
#include "installer/engine/ZipEntryInflater.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "installer/engine/ZipRecords.h"

namespace {

constexpr std::size_t kChunk = 256 * 1024;

// Reused per thread: unpacking inflates many entries on a few threads.
std::vector<std::uint8_t>& buffer(int which) {
    // Two 256 KiB buffers per thread, made on first use: index 0 holds input and index 1 holds
    // output.
    static thread_local std::vector<std::uint8_t> buffers[2] = {std::vector<std::uint8_t>(kChunk),
                                                               std::vector<std::uint8_t>(kChunk)};
    return buffers[which];
}

class Inflation {
public:
    // A negative window size selects raw deflate with no zlib header, which is the form zip
    // stores.
    Inflation() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~Inflation() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflation(const Inflation&) = delete;
    Inflation& operator=(const Inflation&) = delete;
    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

}  // namespace

ZipEntryInflater::Result ZipEntryInflater::inflate(const FileDescriptor& file, const Data& data, const Sink& sink,
                                                   const std::atomic<bool>* stop) {
    const bool deflated = data.method == zip_records::kDeflated;
    if (!deflated && data.method != zip_records::kStored) return Result::unsupportedMethod;
    // Stored data must have equal sizes: a compressed size of 10 with a declared size of 8 gives
    // tooLong.
    if (!deflated && data.compressedSize != data.size) return data.compressedSize > data.size ? Result::tooLong : Result::tooShort;
    Inflation inflation;
    if (deflated && !inflation.ready()) return Result::damaged;
    z_stream& stream = inflation.stream();
    std::vector<std::uint8_t>& in = buffer(0);
    std::vector<std::uint8_t>& out = buffer(1);

    std::uint64_t read = 0, produced = 0;
    uLong crc = crc32(0, nullptr, 0);
    // Stored data has no stream end to wait for, so it counts as ended from the start.
    bool ended = !deflated;
    // Hands on `n` bytes of `bytes`, checking the declared size first.
    auto deliver = [&](const std::uint8_t* bytes, std::size_t n) -> std::optional<Result> {
        produced += n;
        // The size is checked before the sink sees the bytes, so at most data.size bytes ever
        // reach it.
        if (produced > data.size) return Result::tooLong;
        crc = crc32(crc, bytes, static_cast<uInt>(n));
        // The sink answers false to stop the entry, which is reported as stopped.
        if (n > 0 && !sink(bytes, n)) return Result::stopped;
        return std::nullopt;
    };
    while (read < data.compressedSize) {
        if (stop && *stop) return Result::stopped;
        // Reads at most one chunk, and less for the final piece.
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, data.compressedSize - read));
        if (file.readAt(in.data(), take, data.offset + read) != static_cast<ssize_t>(take)) return Result::unreadable;
        read += take;
        if (!deflated) {
            if (auto refused = deliver(in.data(), take)) return *refused;
            continue;
        }
        // Data left after the end of the deflated stream does not belong to the entry.
        if (ended) return Result::damaged;
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(take);
        // Inflates into the output buffer until this chunk's input is used up or the stream ends.
        while (stream.avail_in > 0 && !ended) {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            const int status = ::inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) return Result::damaged;
            if (auto refused = deliver(out.data(), out.size() - stream.avail_out)) return *refused;
            ended = status == Z_STREAM_END;
        }
        // Input still left in this chunk after the stream ended counts as extra data.
        if (ended && stream.avail_in > 0) return Result::damaged;
    }
    // Checks, in order, that the stream ended, that the byte count matches the declared size, and
    // that the CRC matches.
    if (!ended) return Result::damaged;
    if (produced != data.size) return Result::tooShort;
    if (crc != data.crc) return Result::crcMismatch;
    return Result::complete;
}

const char* ZipEntryInflater::describe(Result result) {
    switch (result) {
        case Result::complete: return "is complete";
        case Result::unsupportedMethod: return "is compressed with a method that cannot be read";
        case Result::unreadable: return "cannot be read from the archive";
        case Result::damaged: return "is damaged (its data does not inflate)";
        case Result::tooLong: return "inflates past its declared size";
        case Result::tooShort: return "is shorter than its declared size";
        case Result::crcMismatch: return "does not match its CRC";
        case Result::stopped: return "was not read to its end";
    }
    // Reached only for a value outside the listed enumerators.
    return "cannot be read";
}
