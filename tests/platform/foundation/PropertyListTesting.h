#pragma once

// Readable failure messages for tests of property-list values.

#include <ostream>

#include "platform/foundation/NSPropertyListSerialization.h"

// A value as the XML it is written as.
inline void PrintTo(const NSPropertyListValue& value, std::ostream* out) {
    if (Ref<NSData> xml = NSPropertyListSerialization::dataWithPropertyList(value)) {
        out->write(reinterpret_cast<const char*>(xml->bytes()), static_cast<std::streamsize>(xml->length()));
    } else {
        *out << "(a value holding null)";
    }
}
