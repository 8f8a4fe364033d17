#include "platform/foundation/NSData.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/foundation/FileDescriptor.h"

OBJC_CLASS_IMPLEMENTATION(NSData);

NSData::~NSData() {
    if (deallocator_) deallocator_(std::move(bytes_));
}

namespace {

// A new file beside `target` (same folder, hence same file system, so a rename can replace the
// target), named after it and hidden: ".name.tmp-<pid>-<n>". O_EXCL makes the name ours alone.
FileDescriptor createTemporaryBeside(const std::string& target, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        FileDescriptor file = FileDescriptor::open(temporary, O_WRONLY | O_CREAT | O_EXCL);
        if (file.isValid() || errno != EEXIST) return file;
    }
    return FileDescriptor();
}

// Makes a rename inside `folder` durable; a folder that cannot be synced leaves the rename done
// but not yet flushed, which is no failure of the write.
void syncFolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    FileDescriptor handle = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY);
    if (handle.isValid()) ::fsync(handle.get());
}

// 0 or the errno of the step that failed; the temporary file never outlives a failure.
int writeAtomically(const std::string& target, const std::vector<std::uint8_t>& bytes) {
    std::string temporary;
    FileDescriptor file = createTemporaryBeside(target, temporary);
    if (!file.isValid()) return errno;
    int failure = file.writeAll(bytes.data(), bytes.size());
    if (failure == 0 && ::fsync(file.get()) != 0) failure = errno;
    int closeFailure = file.close();
    if (failure == 0) failure = closeFailure;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return failure;
    }
    syncFolderOf(target);
    return 0;
}

int writeInPlace(const std::string& target, const std::vector<std::uint8_t>& bytes) {
    FileDescriptor file = FileDescriptor::open(target, O_WRONLY | O_CREAT | O_TRUNC);
    if (!file.isValid()) return errno;
    int failure = file.writeAll(bytes.data(), bytes.size());
    int closeFailure = file.close();
    return failure != 0 ? failure : closeFailure;
}

}  // namespace

NSData::NSData(const void* bytes, NSUInteger length) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    if (first) bytes_.assign(first, first + length);
}

Ref<NSData> NSData::dataWithContentsOfFile(const NSString& path, Ref<NSError>* error) {
    FileDescriptor file = FileDescriptor::open(path.UTF8String(), O_RDONLY);
    std::vector<std::uint8_t> bytes;
    int failure = file.isValid() ? file.readToEnd(bytes) : errno;
    if (failure != 0) {
        if (error) *error = NSError::fileErrorWithPOSIXError(failure, NSFileAccess::Reading, path);
        return nullptr;
    }
    return make<NSData>(std::move(bytes));
}

bool NSData::writeToFile(const NSString& path, bool atomically, Ref<NSError>* error) const {
    std::string target = path.UTF8String();
    int failure = atomically ? writeAtomically(target, bytes_) : writeInPlace(target, bytes_);
    if (failure != 0 && error) *error = NSError::fileErrorWithPOSIXError(failure, NSFileAccess::Writing, path);
    return failure == 0;
}

bool NSData::isEqualImpl(NSObject* other) {
    return other && other->isKindOfClass(NSData::staticClass()) && isEqualToData(*static_cast<NSData*>(other));
}

// FNV-1a over the length and the first 80 bytes: cheap for large data, equal for equal data.
std::uint64_t NSData::hashImpl() {
    std::uint64_t hash = 0xcbf29ce484222325ull ^ bytes_.size();
    for (std::size_t i = 0; i < bytes_.size() && i < 80; ++i) hash = (hash ^ bytes_[i]) * 0x100000001b3ull;
    return hash;
}

std::string NSData::descriptionImpl() {
    constexpr std::size_t kShownAtEachEnd = 24;
    auto hex = [this](std::size_t from, std::size_t to) {
        std::string text;
        char pair[3];
        for (std::size_t i = from; i < to; ++i) {
            std::snprintf(pair, sizeof pair, "%02x", bytes_[i]);
            text += pair;
        }
        return text;
    };
    std::size_t n = bytes_.size();
    std::string shown = n <= 2 * kShownAtEachEnd ? hex(0, n) : hex(0, kShownAtEachEnd) + " ... " + hex(n - kShownAtEachEnd, n);
    return "{length = " + std::to_string(n) + ", bytes = 0x" + shown + "}";
}

// Data is immutable: a copy is the data itself.
Ref<NSObject> NSData::copyImpl() { return this; }
