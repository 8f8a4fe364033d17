/*
 * Keeps the event queue as a file of JSON lines. append adds one event per call at the file's end.
 * load reads every line back and counts the lines that are not events. rewrite replaces the whole
 * file with a given list. Each method answers false on failure and puts the message in `failure`.
 */
#include "platform/analytics/EventQueueFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSFileManager.h"

namespace {

std::string systemFailure(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Whether the file's last byte ends a line; an empty file does. A crash in the middle of an
// append leaves a line without its end, which the next line must not be glued to.
bool endsWithLineFeed(const FileDescriptor& file) {
    struct stat info {};
    // A file that cannot be inspected is treated as ending with a line feed, so no separator is
    // added.
    if (::fstat(file.get(), &info) != 0 || info.st_size == 0) return true;
    char last = 0;
    // A failed read counts as a missing line feed. The extra line feed then only leaves an empty
    // line, which load skips.
    return ::pread(file.get(), &last, 1, info.st_size - 1) == 1 && last == '\n';
}

}  // namespace

bool EventQueueFile::load(std::vector<AnalyticsEvent>& events, std::size_t& unreadableLines,
                          std::string& failure) const {
    // Only the counter is reset: events are appended to what `events` already holds.
    unreadableLines = 0;
    FileDescriptor file = FileDescriptor::open(path_, O_RDONLY);
    if (!file.isValid()) {
        // A missing file is an empty queue and a success.
        if (errno == ENOENT) return true;
        failure = systemFailure("cannot open the analytics queue " + path_, errno);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (const int error = file.readToEnd(bytes)) {
        failure = systemFailure("cannot read the analytics queue " + path_, error);
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        // A last line without its line feed, as a crash in the middle of an append leaves, is
        // still parsed; it is usually counted as unreadable.
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Empty lines, such as one left by the separator in append, are neither events nor counted
        // as unreadable.
        if (!line.empty()) {
            if (auto event = AnalyticsEvent::fromQueueLine(line)) {
                events.push_back(std::move(*event));
            } else {
                ++unreadableLines;
            }
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return true;
}

bool EventQueueFile::append(const AnalyticsEvent& event, std::string& failure) const {
    if (!createFolder(failure)) return false;
    // With O_APPEND, every write lands at the current end of the file.
    FileDescriptor file = FileDescriptor::open(path_, O_RDWR | O_APPEND | O_CREAT);
    if (!file.isValid()) {
        failure = systemFailure("cannot open the analytics queue " + path_, errno);
        return false;
    }
    // After a cut-off line, a line feed comes first, so the new event starts a line of its own.
    std::string line = endsWithLineFeed(file) ? "" : "\n";
    line += event.queueLine() + "\n";
    int error = file.writeAll(line.data(), line.size());
    // An error from close fails the append just as a write error does.
    if (error == 0) error = file.close();
    if (error != 0) {
        failure = systemFailure("cannot append to the analytics queue " + path_, error);
        return false;
    }
    return true;
}

bool EventQueueFile::rewrite(const std::vector<AnalyticsEvent>& events, std::string& failure) const {
    if (!createFolder(failure)) return false;
    std::string text;
    // An empty list writes an empty file, which empties the queue.
    for (const AnalyticsEvent& event : events) text += event.queueLine() + "\n";
    Ref<NSError> error;
    // The file is written as a whole and atomically, so a crash leaves either the old queue or the
    // new one.
    if (!NSData::dataWithBytes(text.data(), text.size())->writeToFile(NSString(path_), true, &error)) {
        failure = "cannot write the analytics queue " + path_ + ": " + error->localizedDescription().UTF8String();
        return false;
    }
    return true;
}

bool EventQueueFile::createFolder(std::string& failure) const {
    const NSString folder = NSString(path_).stringByDeletingLastPathComponent();
    Ref<NSError> error;
    // A bare file name has no folder part, so there is nothing to create.
    if (folder.isEmpty() || NSFileManager::defaultManager()->createDirectoryAtPath(folder, true, &error)) return true;
    failure = "cannot create the folder of the analytics queue " + path_ + ": " +
              error->localizedDescription().UTF8String();
    return false;
}
