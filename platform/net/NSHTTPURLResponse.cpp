/*
 * Builds an HTTP response from its status, version and header fields, and derives the inherited
 * MIME type, text encoding and expected length from those fields once, in the constructor.
 */
#include "platform/net/NSHTTPURLResponse.h"

#include <charconv>

OBJC_CLASS_IMPLEMENTATION(NSHTTPURLResponse);

namespace {

// "application/zip" and "utf-8" from "Application/Zip; charset=UTF-8".
struct ContentType {
    std::optional<NSString> MIMEType;
    std::optional<NSString> textEncodingName;
};

ContentType parseContentType(const std::optional<NSString>& field) {
    if (!field) return {};
    ContentType result;
    std::vector<NSString> parts = field->componentsSeparatedByString(";");
    NSString type = parts.front().stringByTrimmingWhitespace().lowercaseString();
    if (!type.isEmpty()) result.MIMEType = type;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        NSString parameter = parts[i].stringByTrimmingWhitespace();
        if (!parameter.lowercaseString().hasPrefix("charset=")) continue;
        // Skipping eight characters drops "charset=", and quotes are removed, so charset="UTF-8"
        // yields "utf-8"; a later charset parameter overrides an earlier one.
        NSString value = parameter.substringFromIndex(8).stringByReplacingOccurrencesOfString("\"", "");
        if (!value.isEmpty()) result.textEncodingName = value.lowercaseString();
    }
    return result;
}

// The declared body length; unknown for chunked bodies (their Content-Length, if any, is void)
// and for values that are not a plain decimal number.
std::int64_t expectedLength(const HTTPHeaderFields& fields) {
    // Any Transfer-Encoding field at all makes the length unknown, whatever its value.
    if (fields.value("Transfer-Encoding")) return NSURLResponseUnknownLength;
    std::optional<NSString> field = fields.value("Content-Length");
    if (!field) return NSURLResponseUnknownLength;
    const std::string text = field->stringByTrimmingWhitespace().UTF8String();
    std::int64_t length = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole trimmed text must be digits: "12abc" stops early, "-3" parses but is negative, and
    // a number past int64 fails as out of range; each gives an unknown length.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || length < 0) {
        return NSURLResponseUnknownLength;
    }
    return length;
}

}  // namespace

NSHTTPURLResponse::NSHTTPURLResponse(Ref<NSURL> url, NSInteger statusCode, NSString HTTPVersion,
                                     HTTPHeaderFields headerFields)
    : statusCode_(statusCode), HTTPVersion_(std::move(HTTPVersion)), headerFields_(std::move(headerFields)) {
    // Reads the member because the headerFields parameter has been moved from; url_ and the
    // derived fields are assigned in the body because they belong to the base class.
    ContentType contentType = parseContentType(headerFields_.value("Content-Type"));
    url_ = std::move(url);
    MIMEType_ = std::move(contentType.MIMEType);
    textEncodingName_ = std::move(contentType.textEncodingName);
    expectedContentLength_ = expectedLength(headerFields_);
}
