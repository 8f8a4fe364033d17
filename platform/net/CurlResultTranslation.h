#pragma once

// Which NSURLErrorDomain code a failed libcurl transfer is: the native code for the same failure.

#include <curl/curl.h>

#include "platform/net/NSURLError.h"

struct CurlFailure {
    CURLcode result;
    long osErrno = 0;                 // CURLINFO_OS_ERRNO: the system's error behind a failed connect
    bool refusedPlainHTTP = false;    // a redirect pointed to an http:// URL
};

NSInteger URLErrorCodeForCurlFailure(const CurlFailure& failure);
