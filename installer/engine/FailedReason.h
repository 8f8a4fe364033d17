#pragma once

// Why an install run failed. The ordinal is the case's position; a record starts at `unknow`.

#include <cstdint>

enum class FailedReason : std::uint8_t {
    unknow,          // initial value; also a download that completed short
    withoutNetwork,  // the connection was lost during the download (-1005)
    canceld,         // the download was cancelled (-999) without a write failure
    write,           // the package file could not be written
    server,          // any other transfer error
    install,         // unpacking failed
    launch,          // the installed product could not be started
};

// The case's name as written above ("withoutNetwork").
const char* FailedReasonName(FailedReason reason);
