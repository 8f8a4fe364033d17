/*
 * Turns a raw byte string into a form that fits on one printed line, and tests a byte string for
 * control characters. Both functions walk the bytes with the same UTF-8 decoder. They step by the
 * sequence length it reports, or by one byte when it reports 0.
 */
#include "installer/engine/PrintableName.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the UTF-8 sequence at the start of `bytes` (1 to 4) and its code point; 0 when
// the bytes there are no well-formed sequence.
std::size_t decodeUtf8(std::string_view bytes, char32_t& codePoint) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    std::uint8_t lead = byte(0);
    // The lead byte gives the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4. A continuation byte (10xxxxxx) or a byte of 0xF8 and above gives 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || length > bytes.size()) return 0;
    // The mask keeps the lead byte's payload bits. For length 2 it is 0x7f >> 2 = 0x1f (five
    // bits), for 3 it is 0x0f and for 4 it is 0x07.
    codePoint = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3f);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past U+10FFFF and UTF-16 surrogates. For example, C0 80
    // decodes to 0, which is below smallest[2] = 0x80.
    if (codePoint < smallest[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return 0;
    return length;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

}  // namespace

std::string printableName(std::string_view name, std::size_t limit) {
    std::string out;
    std::size_t at = 0;
    // `limit` counts input bytes, not output. A sequence that starts before it is still copied
    // whole, and escapes lengthen the output.
    while (at < name.size() && at < limit) {
        char32_t c = 0;
        std::size_t length = decodeUtf8(name.substr(at), c);
        char escape[12];
        if (length == 0) {
            // Each byte that starts no valid sequence is escaped alone, and the walk resumes at
            // the next byte. A lone 0xFF becomes "\xFF".
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<std::uint8_t>(name[at])));
            out += escape;
            length = 1;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (isControl(c)) {
            std::snprintf(escape, sizeof escape, c < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.append(name.substr(at, length));
        }
        at += length;
    }
    // The UTF-8 encoding of U+2026, added only when some input bytes were not consumed.
    if (at < name.size()) out += "\xe2\x80\xa6";
    return out;
}

bool hasControlCharacter(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = 0;
        std::size_t length = decodeUtf8(name.substr(at), c);
        if (length == 0) {
            ++at;  // not UTF-8: a byte of another encoding, not a control character
            continue;
        }
        if (isControl(c)) return true;
        at += length;
    }
    return false;
}
