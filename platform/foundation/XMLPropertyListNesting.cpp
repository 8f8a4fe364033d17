#include "platform/foundation/XMLPropertyListNesting.h"

#include <string_view>

#include "platform/foundation/PropertyListDepth.h"

namespace {

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':';
}

// Whether the text at `at` is the tag name `name`, ended by anything that cannot continue a name.
bool startsWithName(std::string_view text, std::size_t at, std::string_view name) {
    return text.compare(at, name.size(), name) == 0 &&
           (at + name.size() == text.size() || !isNameCharacter(text[at + name.size()]));
}

bool startsWithContainerName(std::string_view text, std::size_t at) {
    return startsWithName(text, at, "array") || startsWithName(text, at, "dict");
}

// Whether the tag whose name begins at `at` closes itself ("<array/>"). Only a tag that ends, at
// its first '>' and before any other '<', in "/>" without a quote on the way does: with quotes,
// a reader that honours them and one that does not could disagree on where the tag ends.
bool closesItself(std::string_view text, std::size_t at) {
    const std::size_t end = text.find_first_of("<>\"'", at);
    return end != std::string_view::npos && text[end] == '>' && text[end - 1] == '/';
}

}  // namespace

std::optional<std::string> xmlPropertyListNestingProblem(const std::uint8_t* bytes, std::size_t length) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), length);
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        ++at;
        if (text.compare(at, 3, "!--") == 0) {
            const std::size_t end = text.find("-->", at + 3);
            if (end == std::string_view::npos) break;
            at = end + 3;
        } else if (text.compare(at, 1, "/") == 0 && startsWithContainerName(text, at + 1)) {
            if (depth > 0) --depth;
        } else if (startsWithContainerName(text, at)) {
            if (depth == kPropertyListMaximumDepth) return propertyListTooDeepReason();
            if (!closesItself(text, at)) ++depth;
        }
    }
    return std::nullopt;
}
