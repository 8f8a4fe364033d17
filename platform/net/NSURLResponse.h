#pragma once

// What a server answered about a URL before its body: the URL that was finally loaded, the MIME
// type and text encoding of the body and its expected length (-1, NSURLResponseUnknownLength,
// when the server did not say).

#include <cstdint>
#include <optional>

#include "platform/foundation/NSURL.h"

inline constexpr std::int64_t NSURLResponseUnknownLength = -1;

class PLATFORM_API NSURLResponse : public NSObject {
    OBJC_CLASS(NSURLResponse, NSObject)
public:
    NSURLResponse() = default;
    NSURLResponse(Ref<NSURL> url, std::optional<NSString> MIMEType, std::int64_t expectedContentLength,
                  std::optional<NSString> textEncodingName);

    NSURL* URL() const { return url_.get(); }
    const std::optional<NSString>& MIMEType() const { return MIMEType_; }
    std::int64_t expectedContentLength() const { return expectedContentLength_; }
    const std::optional<NSString>& textEncodingName() const { return textEncodingName_; }

    // "<NSURLResponse: 0x…> { URL: … }"
    OBJC_OVERRIDE(std::string, description)

protected:
    Ref<NSURL> url_;
    std::optional<NSString> MIMEType_;
    std::int64_t expectedContentLength_ = NSURLResponseUnknownLength;
    std::optional<NSString> textEncodingName_;
};
