#pragma once

// A stream of bytes into a file. A write either writes the whole buffer or fails the stream for
// good: the downloader writes each received block at once and must know whether all of it landed.
// One thread uses a stream at a time.

#include <cstdint>

#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/NSError.h"

class NSURL;

enum class NSStreamStatus {
    NotOpen = 0,
    Opening = 1,
    Open = 2,
    Reading = 3,
    Writing = 4,
    AtEnd = 5,
    Closed = 6,
    Error = 7,
};

class PLATFORM_API NSOutputStream : public NSObject {
    OBJC_CLASS(NSOutputStream, NSObject)
public:
    NSOutputStream() = default;
    NSOutputStream(NSString path, bool append) : path_(std::move(path)), append_(append) {}
    // Nothing is touched before open(): the file is created (mode 0644 less the umask) or, unless
    // appending, emptied then. A symbolic link at the path is never followed: opening fails.
    static Ref<NSOutputStream> outputStreamToFileAtPath(const NSString& path, bool append);
    // The stream to the file of a file URL; nil for any other URL.
    static Ref<NSOutputStream> outputStreamWithURL(const NSURL* url, bool append);

    // Opens the file; a failure leaves the stream in the error status with the cause kept.
    void open();
    void close();

    // YES while the stream is open and has not failed.
    bool hasSpaceAvailable() const { return status_ == NSStreamStatus::Open; }
    // Writes all `maxLength` bytes and answers their count; -1 when the stream is not open or the
    // write failed (a full disk reports 640, see streamError).
    NSInteger write(const std::uint8_t* buffer, NSUInteger maxLength);

    NSStreamStatus streamStatus() const { return status_; }
    // Why the stream failed; nil while it has not.
    NSError* streamError() const { return error_.get(); }

private:
    void fail(int posixError);

    NSString path_;
    bool append_ = false;
    NSStreamStatus status_ = NSStreamStatus::NotOpen;
    FileDescriptor file_;
    Ref<NSError> error_;
};
