// URLs from settings and the command line (the package server, the opener's argument): parsed
// strictly, every part readable, and the text of a URL parses again as the same URL. Any path
// makes a file URL whose path, for an absolute path without a trailing slash, is that path.

#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/NSURL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    NSString string(text);
    if (Ref<NSURL> url = NSURL::URLWithString(string)) {
        (void)url->host();
        (void)url->port();
        (void)url->path();
        (void)url->query();
        (void)url->fragment();
        (void)url->lastPathComponent();
        (void)url->isFileURL();
        Ref<NSURL> again = NSURL::URLWithString(url->absoluteString());
        FUZZ_CHECK(again && again->isEqual(url.get()), "the text of a URL parses as the same URL");
        FUZZ_CHECK(url->URLByAppendingPathComponent(string), "any component can be appended");
    }
    Ref<NSURL> file = NSURL::fileURLWithPath(string);
    FUZZ_CHECK(file, "any path makes a file URL");
    if (string.UTF8String() == text && text.starts_with('/') && !text.ends_with('/') && text.find('\0') == std::string::npos) {
        FUZZ_CHECK(file->path().UTF8String() == text, "a file URL keeps its absolute path");
    }
    return 0;
}
