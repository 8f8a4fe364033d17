/*
 * Keeps header fields in a map keyed by the spelling first given, finds a name by comparing
 * lower-cased copies, and parses server lines into it. set, add and addLine all go through find,
 * so they never store one field twice under spellings that differ only in case.
 */
#include "platform/net/HTTPHeaderFields.h"

#include <algorithm>

namespace {

constexpr std::string_view kWhitespace = " \t";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kWhitespace);
    return text.substr(first, last - first + 1);
}

}  // namespace

// The map is ordered by exact spelling, so a case-blind lookup has to scan every field:
// "content-type" finds "Content-Type".
std::map<NSString, NSString>::iterator HTTPHeaderFields::find(const NSString& name) {
    const NSString wanted = name.lowercaseString();
    return std::find_if(fields_.begin(), fields_.end(),
                        [&](const auto& field) { return field.first.lowercaseString() == wanted; });
}

std::map<NSString, NSString>::const_iterator HTTPHeaderFields::find(const NSString& name) const {
    return const_cast<HTTPHeaderFields*>(this)->find(name);
}

void HTTPHeaderFields::set(const NSString& name, const NSString& value) {
    auto field = find(name);
    if (value.isEmpty()) {
        if (field != fields_.end()) fields_.erase(field);
    } else if (field != fields_.end()) {
        // Only the value is replaced; the key keeps the spelling it was first stored under.
        field->second = value;
    } else {
        fields_.emplace(name, value);
    }
}

void HTTPHeaderFields::add(const NSString& name, const NSString& value) {
    auto field = find(name);
    if (field == fields_.end()) {
        fields_.emplace(name, value);
    } else {
        field->second = field->second + NSString(", ") + value;
    }
}

std::optional<NSString> HTTPHeaderFields::value(const NSString& name) const {
    auto field = find(name);
    if (field == fields_.end()) return std::nullopt;
    return field->second;
}

bool HTTPHeaderFields::addLine(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view name = line.substr(0, colon);
    // A space or tab in the name, as in "Host : x", means the line is not a field.
    if (name.find_first_of(kWhitespace) != std::string_view::npos) return false;
    add(NSString(name), NSString(trimmed(line.substr(colon + 1))));
    return true;
}
