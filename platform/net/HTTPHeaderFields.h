#pragma once

// The header fields of a request or a response: names compare without regard to ASCII case, the
// spelling first given is kept, and a field given twice keeps both values joined with ", " (as
// HTTP allows for repeated fields).

#include <map>
#include <optional>
#include <string_view>

#include "platform/foundation/NSString.h"

class PLATFORM_API HTTPHeaderFields {
public:
    // Replaces the field's value; an empty value removes the field.
    void set(const NSString& name, const NSString& value);
    // Adds a value to the field, after any value it has.
    void add(const NSString& name, const NSString& value);
    std::optional<NSString> value(const NSString& name) const;
    const std::map<NSString, NSString>& all() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    // Reads one "Name: value" line as a server sends it (line break already removed); answers
    // false for a line that is not a field.
    bool addLine(std::string_view line);

private:
    std::map<NSString, NSString>::iterator find(const NSString& name);
    std::map<NSString, NSString>::const_iterator find(const NSString& name) const;

    std::map<NSString, NSString> fields_;
};
