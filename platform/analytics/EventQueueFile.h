#pragma once

// The queue file: the events waiting for delivery, one JSON line each (AnalyticsEvent), oldest
// first. A new event is appended as one line; after a delivery, or when the queue's bound drops
// the oldest events, the file is written anew atomically (a temporary file renamed over it), so a
// reader sees the old queue or the new one, never a mix. Lines that cannot be read, such as the
// last line of a write cut short by a crash, are skipped when loading.
//
// One process owns a queue file at a time.

#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

class EventQueueFile {
public:
    explicit EventQueueFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The events in the file (none when it does not exist yet); `unreadableLines` counts what
    // was skipped. False with `failure` set when the file exists but cannot be read.
    bool load(std::vector<AnalyticsEvent>& events, std::size_t& unreadableLines, std::string& failure) const;
    // Appends the event, creating the file and its folder when needed.
    bool append(const AnalyticsEvent& event, std::string& failure) const;
    // Replaces the whole file with these events.
    bool rewrite(const std::vector<AnalyticsEvent>& events, std::string& failure) const;

private:
    bool createFolder(std::string& failure) const;

    std::string path_;
};
