/*
 * Wraps one POSIX descriptor with move-only ownership: the destructor and move assignment close
 * what the object holds, and moves leave the source at -1, so only one object closes a descriptor.
 * System calls are retried on EINTR, and failures come back as errno values.
 */
#include "platform/foundation/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Self-move is skipped; otherwise close() would shut the descriptor that is about to be kept.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() { close(); }

FileDescriptor FileDescriptor::open(const std::string& path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return FileDescriptor(fd);
}

int FileDescriptor::close() {
    if (fd_ < 0) return 0;
    // The descriptor is released even when close(2) reports EINTR, so it is never retried.
    int result = ::close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
}

int FileDescriptor::writeAll(const void* bytes, std::size_t length) const {
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    while (length > 0) {
        ssize_t written = ::write(fd_, next, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A short write moves past the bytes taken and asks again for the rest.
        next += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

ssize_t FileDescriptor::readAt(void* bytes, std::size_t length, std::uint64_t offset) const {
    auto* next = static_cast<std::uint8_t*>(bytes);
    std::size_t done = 0;
    while (done < length) {
        ssize_t got = ::pread(fd_, next + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        // A zero read is end of file, so the short count is returned rather than an error.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

int FileDescriptor::readToEnd(std::vector<std::uint8_t>& out) const {
    // Files of /proc and pipes report no size; they are read block by block all the same.
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && info.st_size > 0) out.reserve(out.size() + static_cast<std::size_t>(info.st_size));
    std::uint8_t block[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd_, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        // On failure, the blocks already read stay appended to out.
        if (got <= 0) return got < 0 ? errno : 0;
        out.insert(out.end(), block, block + got);
    }
}
