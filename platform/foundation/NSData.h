#pragma once

// Immutable bytes as an object. A downloaded block is one of these, so the bytes are taken over
// from a vector without copying wherever the caller can give them up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

class PLATFORM_API NSData : public NSObject {
    OBJC_CLASS(NSData, NSObject)
public:
    // Called with the bytes when the object goes, so that their owner can use the storage again.
    using Deallocator = std::function<void(std::vector<std::uint8_t>&&)>;

    NSData() = default;
    explicit NSData(std::vector<std::uint8_t>&& bytes) : bytes_(std::move(bytes)) {}
    NSData(std::vector<std::uint8_t>&& bytes, Deallocator deallocator)
        : bytes_(std::move(bytes)), deallocator_(std::move(deallocator)) {}
    ~NSData() override;
    NSData(const void* bytes, NSUInteger length);
    static Ref<NSData> dataWithBytes(const void* bytes, NSUInteger length) { return make<NSData>(bytes, length); }
    // The whole file, or nil with a read error (260 when it is missing, 257 when refused, ...).
    static Ref<NSData> dataWithContentsOfFile(const NSString& path, Ref<NSError>* error = nullptr);

    const std::uint8_t* bytes() const { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    NSUInteger length() const { return bytes_.size(); }
    bool isEqualToData(const NSData& other) const { return bytes_ == other.bytes_; }

    // Writes the bytes to `path`, created with mode 0644 less the umask. Atomically: into a
    // temporary file in the same folder, flushed to the disk and then renamed over `path`, so
    // that readers see the old content or the new one, never a part. NO with a write error.
    bool writeToFile(const NSString& path, bool atomically, Ref<NSError>* error = nullptr) const;

    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    // "{length = 5, bytes = 0x68656c6c6f}"; of data longer than 48 bytes the first and last 24.
    OBJC_OVERRIDE(std::string, description)
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    std::vector<std::uint8_t> bytes_;
    Deallocator deallocator_;
};
