/*
 * Builds a response from the values it is given, moving each one in, and describes it by its class
 * name, address and absolute URL.
 */
#include "platform/net/NSURLResponse.h"

#include <sstream>

OBJC_CLASS_IMPLEMENTATION(NSURLResponse);

NSURLResponse::NSURLResponse(Ref<NSURL> url, std::optional<NSString> MIMEType, std::int64_t expectedContentLength,
                             std::optional<NSString> textEncodingName)
    : url_(std::move(url)),
      MIMEType_(std::move(MIMEType)),
      expectedContentLength_(expectedContentLength),
      textEncodingName_(std::move(textEncodingName)) {}

std::string NSURLResponse::descriptionImpl() {
    std::ostringstream text;
    // A response made by the default constructor has no URL, so "(null)" is printed in its place.
    text << "<" << object_getClassName(this) << ": " << static_cast<const void*>(this) << "> { URL: "
         << (url_ ? url_->absoluteString().UTF8String() : std::string("(null)")) << " }";
    return text.str();
}
