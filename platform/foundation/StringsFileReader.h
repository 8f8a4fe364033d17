#pragma once

// Reads strings tables (`<lang>.lproj/<table>.strings`): `"key" = "value";` entries in the
// old-style property-list syntax (see OldStylePropertyListParser), in UTF-8 with or without a
// byte-order mark, or UTF-16 of either byte order with one. Keys and values are strings only, so
// reading never descends into nested values: a table of brackets, however deep, is refused at the
// first one.

#include <map>
#include <optional>

#include "platform/foundation/NSData.h"

class PLATFORM_API StringsFileReader {
public:
    using Table = std::map<NSString, NSString>;

    // The table in the bytes; nil on a syntax error, whose description reads
    // "<source>:<line>: <what is wrong>" (NSPropertyListReadCorruptError).
    static std::optional<Table> tableWithData(const NSData& data, const NSString& source, Ref<NSError>* error);
    // The table in the file; a missing or unreadable file gives the file error of NSData.
    static std::optional<Table> tableWithContentsOfFile(const NSString& path, Ref<NSError>* error);
};
