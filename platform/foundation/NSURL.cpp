/*
 * Splits URL text into scheme, authority, host, port, path, query and fragment, checks each part
 * against its RFC 3986 character class and rejects the whole text on any mismatch. The accepted
 * text is stored with the parts and serves as the URL's identity: equality, hashing and
 * description all use it, so two spellings of one address are different URLs. Host and path are
 * percent-decoded only when read, while query and fragment come back still escaped.
 * fileURLWithPath and URLByAppendingPathComponent escape their input into path characters and make
 * a new URL, leaving existing ones untouched.
 */
#include "platform/foundation/NSURL.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

OBJC_CLASS_IMPLEMENTATION(NSURL);

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) { return c != 0 && std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// The character classes of RFC 3986, percent escapes aside.
bool isRegNameChar(char c) { return isUnreserved(c) || isSubDelimiter(c); }
bool isUserInfoChar(char c) { return isRegNameChar(c) || c == ':'; }
bool isPathChar(char c) { return isRegNameChar(c) || c == ':' || c == '@' || c == '/'; }
bool isQueryChar(char c) { return isPathChar(c) || c == '?'; }
bool isIPLiteralChar(char c) { return isHexDigit(c) || c == ':' || c == '.'; }

// Text made of complete percent escapes and characters of one class.
bool consistsOf(std::string_view text, bool (*allowed)(char)) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // A '%' needs two hex digits after it; "%2" at the end or "%zz" fails the whole part.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
            i += 2;
        } else if (!allowed(text[i])) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view text) {
    if (text.empty() || !isAlpha(text[0])) return false;
    for (char c : text) {
        if (!isAlpha(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Schemes compare without regard to case.
bool isFileScheme(std::string_view scheme) {
    constexpr std::string_view kFile = "file";
    // ORing 0x20 folds ASCII capitals to lower case, so "FILE" and "File" both match.
    return scheme.size() == kFile.size() &&
           std::equal(scheme.begin(), scheme.end(), kFile.begin(), [](char a, char b) { return (a | 0x20) == b; });
}

int hexValue(char c) {
    if (isAsciiDigit(c)) return c - '0';
    // Only meaningful for a hex digit; (c | 0x20) maps 'A' to 'F' onto 'a' to 'f'.
    return (c | 0x20) - 'a' + 10;
}

// Escapes are checked by the parser before anything is decoded.
NSString percentDecoded(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Reads the two characters after each '%' without checking, relying on consistsOf
            // having accepted the text.
            bytes.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    // The decoded bytes are read as UTF-8, so "%C3%A9" gives U+00E9 and bytes that are no valid
    // UTF-8 become U+FFFD.
    return NSString(bytes);
}

// UTF-8 bytes that are not path characters become "%XX".
std::string percentEncodedPath(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        // A '%' is always escaped, as "%25", so a literal percent sign survives decoding; a space
        // becomes "%20" and each byte of a non-ASCII character is escaped on its own.
        if (c != '%' && isPathChar(c)) {
            text.push_back(c);
        } else {
            auto b = static_cast<unsigned char>(c);
            text += {'%', kHex[b >> 4], kHex[b & 0xF]};
        }
    }
    return text;
}

// Decimal digits up to 65535; no digits at all is a valid empty port.
std::optional<NSInteger> parsePort(std::string_view digits, bool* valid) {
    *valid = digits.size() <= 5 && std::all_of(digits.begin(), digits.end(), isAsciiDigit);
    // "host:" with nothing after the colon is valid and sets no port.
    if (!*valid || digits.empty()) return std::nullopt;
    NSInteger port = 0;
    // With at most five digits the sum cannot overflow before the range check, where "99999" is
    // rejected.
    for (char c : digits) port = port * 10 + (c - '0');
    *valid = port <= 65535;
    if (!*valid) return std::nullopt;
    return port;
}

}  // namespace

std::optional<NSURL::Parts> NSURL::parse(std::string text) {
    Parts parts;
    std::string_view rest = text;
    // The scheme ends at the first colon anywhere in the text, so text without a valid scheme
    // before that colon is rejected.
    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || !isScheme(rest.substr(0, colon))) return std::nullopt;
    parts.scheme = rest.substr(0, colon);
    rest.remove_prefix(colon + 1);

    // The fragment is split off first, at the first '#', so a '?' inside it stays in the fragment;
    // the query then starts at the first '?' of what remains.
    if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
        if (!consistsOf(*parts.fragment, isQueryChar)) return std::nullopt;
    }
    if (std::size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
        if (!consistsOf(*parts.query, isQueryChar)) return std::nullopt;
    }
    if (rest.starts_with("//")) {
        std::size_t slash = rest.find('/', 2);
        std::string_view authority = rest.substr(2, slash == std::string_view::npos ? slash : slash - 2);
        parts.authority = authority;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

        // User info is checked but not kept apart; the host starts after the first '@'.
        if (std::size_t at = authority.find('@'); at != std::string_view::npos) {
            if (!consistsOf(authority.substr(0, at), isUserInfoChar)) return std::nullopt;
            authority.remove_prefix(at + 1);
        }
        std::string_view host, portText;
        if (authority.starts_with('[')) {
            std::size_t close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(1, close - 1);
            portText = authority.substr(close + 1);
            // A bracketed host may hold only hex digits, colons and points, so a zone identifier
            // written with '%' is rejected.
            if (host.empty() || !consistsOf(host, isIPLiteralChar) || host.find('%') != std::string_view::npos) {
                return std::nullopt;
            }
            if (!portText.empty() && portText[0] != ':') return std::nullopt;
        } else {
            // For a plain host the port starts at the first colon, so "h:1:2" yields port text
            // ":1:2", which parsePort rejects.
            std::size_t portColon = authority.find(':');
            host = authority.substr(0, portColon);
            portText = portColon == std::string_view::npos ? std::string_view() : authority.substr(portColon);
            if (!consistsOf(host, isRegNameChar)) return std::nullopt;
        }
        // "https://" names no host; "file:///path" is the usual form of a local file.
        if (host.empty() && !(isFileScheme(parts.scheme) && parts.authority->empty())) return std::nullopt;
        bool validPort = true;
        // The leading colon is stripped before parsing, so ":8080" gives 8080.
        if (!portText.empty()) parts.port = parsePort(portText.substr(1), &validPort);
        if (!validPort) return std::nullopt;
        // An empty host leaves host unset rather than empty.
        if (!host.empty()) parts.host = host;
    }
    if (!consistsOf(rest, isPathChar)) return std::nullopt;
    parts.path = rest;
    // A scheme with nothing after it, such as "about:", is rejected.
    if (!parts.authority && parts.path.empty() && !parts.query && !parts.fragment) return std::nullopt;
    // text is moved only here because rest views its buffer up to this point.
    parts.text = std::move(text);
    return parts;
}

Ref<NSURL> NSURL::URLWithString(const NSString& text) {
    // Only ASCII is URL text; UTF-8 of anything else contains bytes the syntax never allows.
    std::optional<Parts> parts = parse(text.UTF8String());
    // nullptr when parsing fails.
    return parts ? make<NSURL>(std::move(*parts)) : nullptr;
}

Ref<NSURL> NSURL::fileURLWithPath(const NSString& path, bool isDirectory) {
    std::string absolute = path.UTF8String();
    if (!absolute.starts_with('/')) {
        std::error_code error;
        // The error_code overload reports a missing directory here instead of throwing.
        std::string directory = std::filesystem::current_path(error).string();
        // Without a current directory (it was removed) the path is taken from the root.
        if (error || directory.empty()) directory = "/";
        if (!directory.ends_with('/')) directory += '/';
        absolute = directory + absolute;
    }
    // A directory URL ends its path in '/'.
    if (isDirectory && !absolute.ends_with('/')) absolute += '/';
    return URLWithString(NSString("file://" + percentEncodedPath(absolute)));
}

std::optional<NSString> NSURL::host() const {
    if (!parts_.host) return std::nullopt;
    return percentDecoded(*parts_.host);
}

NSString NSURL::path() const {
    std::string_view path = parts_.path;
    // Drops one trailing slash unless the path is just "/", so "/tmp/d/" reads as "/tmp/d".
    if (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    return percentDecoded(path);
}

std::optional<NSString> NSURL::query() const {
    if (!parts_.query) return std::nullopt;
    // Returned without percent decoding.
    return NSString(*parts_.query);
}

std::optional<NSString> NSURL::fragment() const {
    if (!parts_.fragment) return std::nullopt;
    return NSString(*parts_.fragment);
}

bool NSURL::isFileURL() const { return isFileScheme(parts_.scheme); }

Ref<NSURL> NSURL::URLByAppendingPathComponent(const NSString& component) const {
    Parts appended = parts_;
    if (!appended.path.ends_with('/')) appended.path += '/';
    // The component is escaped but its slashes are kept, so "a/b" appends two levels.
    appended.path += percentEncodedPath(component.UTF8String());
    // The text is rebuilt from the parts in the order parse splits them, since the stored text is
    // the URL's identity.
    appended.text = appended.scheme + ":";
    if (appended.authority) appended.text += "//" + *appended.authority;
    appended.text += appended.path;
    if (appended.query) appended.text += "?" + *appended.query;
    if (appended.fragment) appended.text += "#" + *appended.fragment;
    return make<NSURL>(std::move(appended));
}

bool NSURL::isEqualImpl(NSObject* other) {
    return other && other->isKindOfClass(NSURL::staticClass()) && static_cast<NSURL*>(other)->parts_.text == parts_.text;
}

std::uint64_t NSURL::hashImpl() { return std::hash<std::string>()(parts_.text); }

std::string NSURL::descriptionImpl() { return parts_.text; }

// Copying hands back the same object.
Ref<NSObject> NSURL::copyImpl() { return this; }
