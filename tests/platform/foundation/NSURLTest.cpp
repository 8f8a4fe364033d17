/*
 * Tests URL parsing and building. URLWithString splits absolute text into scheme, host, port,
 * percent-decoded path, query and fragment, and rejects text that is not a well-formed absolute
 * URL. fileURLWithPath percent-encodes a filesystem path so that its text parses back to an equal
 * URL. Appending a path component keeps the query and fragment, equal texts give equal URLs and
 * hashes, and copy returns the same object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/foundation/NSURL.h"

namespace {

// Maps an absent optional part to "(none)", so the table can tell an absent part from a present
// but empty one.
std::string orNone(const std::optional<NSString>& s) { return s ? s->UTF8String() : "(none)"; }

TEST(NSURL, ParsesAbsoluteURLsIntoTheirParts) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        std::optional<NSInteger> port;
        const char* path;
        const char* query;
        const char* fragment;
        bool isFile;
    };
    // Each text must come back unchanged from absoluteString. The path is percent-decoded and
    // loses a trailing slash unless it is the root, while query and fragment stay encoded. An
    // empty port after the colon counts as no port, IPv6 brackets are stripped from the host, and
    // the file check ignores the case of the scheme.
    for (const auto& c : std::vector<Case>{
             {"https://example.com:8443/package/velmopixo.zip", "https", "example.com", 8443, "/package/velmopixo.zip",
              "(none)", "(none)", false},
             {"https://example.com/a%20b/?q=1&r=%2F#top", "https", "example.com", {}, "/a b", "q=1&r=%2F", "top", false},
             {"https://example.com", "https", "example.com", {}, "", "(none)", "(none)", false},
             {"https://example.com:/x", "https", "example.com", {}, "/x", "(none)", "(none)", false},
             {"mailto:a@b.c", "mailto", "(none)", {}, "a@b.c", "(none)", "(none)", false},
             {"file:///Applications/Velmo%20Pixo.app", "file", "(none)", {}, "/Applications/Velmo Pixo.app", "(none)",
              "(none)", true},
             {"FILE://localhost/tmp/", "FILE", "localhost", {}, "/tmp", "(none)", "(none)", true},
             {"http://user:pw@[::1]:80/", "http", "::1", 80, "/", "(none)", "(none)", false},
             {"x-app:?go#", "x-app", "(none)", {}, "", "go", "", false},
         }) {
        Ref<NSURL> url = NSURL::URLWithString(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->absoluteString().UTF8String(), c.text);
        EXPECT_EQ(url->scheme().UTF8String(), c.scheme) << c.text;
        EXPECT_EQ(orNone(url->host()), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path().UTF8String(), c.path) << c.text;
        EXPECT_EQ(orNone(url->query()), c.query) << c.text;
        EXPECT_EQ(orNone(url->fragment()), c.fragment) << c.text;
        EXPECT_EQ(url->isFileURL(), c.isFile) << c.text;
    }
}

TEST(NSURL, RejectsTextThatIsNotAnAbsoluteURL) {
    // The rejected forms include a missing or malformed scheme, an empty host, raw spaces,
    // non-ASCII or angle-bracket characters, a non-numeric or out-of-range port, bad percent
    // escapes, a second '#' or '@', and unbalanced IPv6 brackets.
    for (const char* text : {
             "",
             "not a url",
             "/just/a/path",
             "example.com/path",
             "https://",
             "https:",
             "ht tp://x",
             "1http://x",
             "https://exa mple.com",
             "https://example.com/a b",
             "https://example.com:8a/",
             "https://example.com:99999/",
             "https://ex%zzample.com",
             "https://example.com/100%",
             "https://example.com/#one#two",
             "https://exa@mple@x.com/",
             "http://[::1/",
             "http://[::1]x/",
             "https://example.com/\xC3\xBC",
             "https://example.com/<tag>",
         }) {
        EXPECT_FALSE(NSURL::URLWithString(text)) << '"' << text << '"';
    }
}

TEST(NSURL, FilePathsRoundTrip) {
    // The paths cover spaces, non-ASCII text, a '#' and a '?' that must be escaped to stay in the
    // path, a '%' with other reserved punctuation, and the root.
    for (const char* path : {
             "/Applications/Velmo Pixo.app",
             "/tmp/\xC3\x9C" "ber Gr\xC3\xB6\xC3\x9F" "e/\xE6\x96\x87\xE4\xBB\xB6 #1?.txt",
             "/tmp/100%;x=[y]",
             "/",
         }) {
        Ref<NSURL> url = NSURL::fileURLWithPath(path);
        ASSERT_TRUE(url) << path;
        EXPECT_TRUE(url->isFileURL());
        EXPECT_EQ(url->path().UTF8String(), path);
        EXPECT_TRUE(NSURL::URLWithString(url->absoluteString())->isEqual(url)) << "the text parses back";
    }
    EXPECT_EQ(NSURL::fileURLWithPath("/Applications/Velmo Pixo.app")->absoluteString(),
              NSString("file:///Applications/Velmo%20Pixo.app"));
    EXPECT_EQ(NSURL::fileURLWithPath("/Applications/Velmo Pixo.app")->lastPathComponent(), NSString("Velmo Pixo.app"));
    // The directory flag adds a trailing slash to the text only; path() drops it again.
    EXPECT_EQ(NSURL::fileURLWithPath("/tmp/folder", true)->absoluteString(), NSString("file:///tmp/folder/"));
    EXPECT_EQ(NSURL::fileURLWithPath("/tmp/folder")->absoluteString(), NSString("file:///tmp/folder"));
    EXPECT_EQ(NSURL::fileURLWithPath("/tmp/folder/", true)->path(), NSString("/tmp/folder"));

    // A relative path is resolved against the current working directory.
    std::string current = std::filesystem::current_path().string();
    EXPECT_EQ(NSURL::fileURLWithPath("velmopixo.zip")->path().UTF8String(),
              (std::filesystem::path(current) / "velmopixo.zip").string());
}

TEST(NSURL, AppendingPathComponents) {
    struct Case {
        const char* base;
        const char* component;
        const char* result;
    };
    // The component goes before the query and fragment. Its spaces become %20, and its '?' becomes
    // %3F, while its slash stays a separator.
    for (const auto& c : std::vector<Case>{
             {"https://example.com/package?x=1#f", "velmo pixo.zip", "https://example.com/package/velmo%20pixo.zip?x=1#f"},
             {"file:///Applications/", "Velmo Pixo.app", "file:///Applications/Velmo%20Pixo.app"},
             {"https://example.com", "a/b?", "https://example.com/a/b%3F"},
         }) {
        Ref<NSURL> url = NSURL::URLWithString(c.base)->URLByAppendingPathComponent(c.component);
        EXPECT_EQ(url->absoluteString().UTF8String(), c.result);
    }
    Ref<NSURL> app = NSURL::fileURLWithPath("/Applications", true)->URLByAppendingPathComponent("Velmo Pixo.app");
    EXPECT_EQ(app->path(), NSString("/Applications/Velmo Pixo.app"));
    EXPECT_EQ(app->pathExtension(), NSString("app"));
}

TEST(NSURL, EqualityHashCopyAndDescription) {
    Ref<NSURL> a = NSURL::URLWithString("https://example.com/x");
    Ref<NSURL> b = NSURL::URLWithString("https://example.com/x");
    Ref<NSURL> other = NSURL::URLWithString("https://example.com/y");
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(other));
    // A null argument compares unequal rather than failing.
    EXPECT_FALSE(a->isEqual(nullptr));
    // Comparing the Refs checks identity, so the copy must be the very same object.
    EXPECT_EQ(a->copy(), a) << "a URL is immutable: its copy is itself";
    EXPECT_EQ(a->description(), "https://example.com/x");
}

}  // namespace
