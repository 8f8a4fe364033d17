#pragma once

// An owned POSIX file descriptor with the whole-buffer reads and writes the file classes share:
// every descriptor is opened close-on-exec (launched programs must not inherit our files), and
// interrupted or partial transfers are continued until done.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"

class PLATFORM_API FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    // open(2) with O_CLOEXEC added; on failure the result is invalid and errno tells why.
    static FileDescriptor open(const std::string& path, int flags, mode_t mode = 0644);

    int get() const { return fd_; }
    bool isValid() const { return fd_ >= 0; }
    // Closes the descriptor; 0 or the errno of close(2), which may report a delayed write error.
    int close();

    // Writes all `length` bytes; 0 or the errno of the write that failed.
    int writeAll(const void* bytes, std::size_t length) const;
    // Appends everything up to the end of the file to `out`; 0 or the errno of the read that failed.
    int readToEnd(std::vector<std::uint8_t>& out) const;
    // Reads `length` bytes at `offset` (pread, the file position unchanged), fewer only where the
    // file ends first; the count, or -1 with errno set.
    ssize_t readAt(void* bytes, std::size_t length, std::uint64_t offset) const;

private:
    int fd_ = -1;
};
