/*
 * Makes and keeps the installation's client id. Random bytes come from getrandom, with
 * std::random_device as a fallback, and are shaped into a version-4 UUID string. loadOrCreate
 * reuses the id in its file and makes a new one only when the file's text fails the strict isUUID
 * check.
 */
#include "platform/analytics/ClientIdentifier.h"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <random>

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSFileManager.h"

namespace {

// 32 hex digits plus 4 hyphens.
constexpr std::size_t kUUIDLength = 36;

std::array<std::uint8_t, 16> randomBytes() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may return fewer bytes than asked, so the loop asks again for the rest; an
        // error or a zero return stops it.
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // Without the kernel's generator (which does not fail in practice) the standard one stands in.
    if (filled < bytes.size()) {
        // The fallback overwrites all 16 bytes, including those getrandom did fill.
        std::random_device device;
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
    }
    return bytes;
}

// The hyphen indexes of the 8-4-4-4-12 layout: 8 digits, then a hyphen at index 8, the next one at
// 8 + 1 + 4 = 13, and so on.
bool isHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

std::string ClientIdentifier::randomUUID() {
    std::array<std::uint8_t, 16> bytes = randomBytes();
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A hyphen before bytes 4, 6, 8 and 10 splits the 16 bytes 4-2-2-2-6, which is 8-4-4-4-12
        // digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

// Upper-case digits fail. The version and variant digits are not checked, so any lower-case
// 8-4-4-4-12 string passes.
bool ClientIdentifier::isUUID(const std::string& text) {
    if (text.size() != kUUIDLength) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = isHyphenPosition(i) ? c == '-' : (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!ok) return false;
    }
    return true;
}

std::string ClientIdentifier::loadOrCreate(const std::string& path, std::string& failure) {
    if (Ref<NSData> stored = NSData::dataWithContentsOfFile(NSString(path))) {
        // Trailing line feeds and spaces are stripped before the check, which matches the "\n"
        // written after the id.
        std::string text(reinterpret_cast<const char*>(stored->bytes()), stored->length());
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        if (isUUID(text)) return text;
    }
    // A missing file, an unreadable one and one with a malformed id all lead here, and the new id
    // replaces the file's content.
    const std::string made = randomUUID();
    const std::string line = made + "\n";
    Ref<NSError> error;
    const NSString folder = NSString(path).stringByDeletingLastPathComponent();
    if (!NSFileManager::defaultManager()->createDirectoryAtPath(folder, true, &error) ||
        !NSData::dataWithBytes(line.data(), line.size())->writeToFile(NSString(path), true, &error)) {
        failure = "cannot store the analytics client id at " + path + ": " + error->localizedDescription().UTF8String();
    }
    // The new id is returned even when storing it failed.
    return made;
}
