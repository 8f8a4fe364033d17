#pragma once

// An absolute URL, parsed strictly by the generic syntax of RFC 3986: a scheme, then an optional
// authority ("//" [user "@"] host [":" port]), a path, an optional query and an optional
// fragment. Only ASCII text with characters the syntax allows, percent escapes complete.
// Relative references are not URLs here; nor is an authority with an empty host, except in
// "file:" URLs ("file:///path"). Immutable.

#include <optional>
#include <string>

#include "platform/foundation/NSString.h"

class PLATFORM_API NSURL : public NSObject {
    OBJC_CLASS(NSURL, NSObject)

private:
    // What the parser found; only it makes these.
    struct Parts {
        std::string text;
        std::string scheme;
        std::optional<std::string> authority;  // as written, user and port included
        std::optional<std::string> host;       // as written, without the brackets of an IP literal
        std::optional<NSInteger> port;
        std::string path;  // as written
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    };

public:
    // nil when text is not an absolute URL.
    static Ref<NSURL> URLWithString(const NSString& text);
    // The URL of a file path: a relative path is taken from the current directory; characters a
    // path may not hold are percent-encoded (UTF-8). Given as folder, the path gets a trailing
    // slash; otherwise it is kept as it is.
    static Ref<NSURL> fileURLWithPath(const NSString& path, bool isDirectory = false);

    explicit NSURL(Parts parts) : parts_(std::move(parts)) {}

    NSString absoluteString() const { return NSString(parts_.text); }
    NSString scheme() const { return NSString(parts_.scheme); }
    // Percent escapes decoded; nil without one ("mailto:a@b.c", "file:///tmp").
    std::optional<NSString> host() const;
    std::optional<NSInteger> port() const { return parts_.port; }
    // Percent escapes decoded (as UTF-8), without a trailing slash unless the path is "/".
    NSString path() const;
    // As written, escapes kept.
    std::optional<NSString> query() const;
    std::optional<NSString> fragment() const;
    NSString lastPathComponent() const { return path().lastPathComponent(); }
    NSString pathExtension() const { return path().pathExtension(); }
    bool isFileURL() const;

    // The URL with component added to the path as one more segment (percent-encoded; a "/" in it
    // separates segments); query and fragment stay.
    Ref<NSURL> URLByAppendingPathComponent(const NSString& component) const;

    // Equal URLs have the same text.
    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    OBJC_OVERRIDE(std::string, description)
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    static std::optional<Parts> parse(std::string text);

    Parts parts_;
};
