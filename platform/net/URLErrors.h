#pragma once

// The NSError of NSURLErrorDomain for a load that failed: its description says what went wrong
// in plain words, then names the URL and the detail behind it, e.g.
// "The network connection was lost (https://host/package.zip: transfer closed with 3 bytes remaining to read)".

#include <string>

#include "platform/net/NSURLError.h"

Ref<NSError> URLErrorWithCode(NSInteger code, const std::string& url, const std::string& detail, int posixError = 0);
