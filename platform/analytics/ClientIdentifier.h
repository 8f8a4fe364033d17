#pragma once

// The client id that tells one installation's events apart: a random UUID (version 4) made once
// and kept in a file, so every run of the program reports under the same id.

#include <string>

#include "platform/Export.h"

class PLATFORM_API ClientIdentifier {
public:
    // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hex, y one of 8, 9, a, b.
    static std::string randomUUID();
    static bool isUUID(const std::string& text);
    // The id kept at `path`; a new one, stored there, when the file is missing or holds no id.
    // When it cannot be stored, the new id serves this run only and `failure` says why.
    static std::string loadOrCreate(const std::string& path, std::string& failure);
};
