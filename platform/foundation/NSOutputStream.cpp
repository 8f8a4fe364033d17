/*
 * Writes bytes to a file through a status machine. The stream is NotOpen until open() succeeds and
 * Open while writes succeed, then Closed, or Error once opening, writing or closing fails. fail()
 * is the one way into Error: it keeps the POSIX cause as a file-writing NSError naming the path
 * and closes the descriptor, so every later write answers -1.
 */
#include "platform/foundation/NSOutputStream.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/foundation/NSURL.h"

OBJC_CLASS_IMPLEMENTATION(NSOutputStream);

Ref<NSOutputStream> NSOutputStream::outputStreamToFileAtPath(const NSString& path, bool append) {
    return make<NSOutputStream>(path, append);
}

Ref<NSOutputStream> NSOutputStream::outputStreamWithURL(const NSURL* url, bool append) {
    if (!url || !url->isFileURL()) return nullptr;
    return outputStreamToFileAtPath(url->path(), append);
}

void NSOutputStream::open() {
    // Only a NotOpen stream opens, so one that closed or failed is never reopened.
    if (status_ != NSStreamStatus::NotOpen) return;
    file_ = FileDescriptor::open(path_.UTF8String(), O_WRONLY | O_CREAT | O_NOFOLLOW | (append_ ? O_APPEND : O_TRUNC));
    if (file_.isValid()) {
        status_ = NSStreamStatus::Open;
    } else {
        fail(errno);
    }
}

void NSOutputStream::close() {
    if (status_ == NSStreamStatus::Closed) return;
    // A delayed write error reported by close counts as a failure of the stream.
    int failure = file_.close();
    if (failure != 0 && status_ == NSStreamStatus::Open) {
        fail(failure);
        return;
    }
    // A never-opened stream becomes Closed here, while a failed one keeps Error and its first
    // cause.
    if (status_ != NSStreamStatus::Error) status_ = NSStreamStatus::Closed;
}

NSInteger NSOutputStream::write(const std::uint8_t* buffer, NSUInteger maxLength) {
    if (status_ != NSStreamStatus::Open) return -1;
    if (int failure = file_.writeAll(buffer, maxLength)) {
        fail(failure);
        return -1;
    }
    return static_cast<NSInteger>(maxLength);
}

void NSOutputStream::fail(int posixError) {
    status_ = NSStreamStatus::Error;
    error_ = NSError::fileErrorWithPOSIXError(posixError, NSFileAccess::Writing, path_);
    file_.close();
}
