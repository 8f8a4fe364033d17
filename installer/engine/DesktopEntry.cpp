/*
 * Turns an application bundle into a desktop entry under a data folder. read pulls the identifier,
 * executable, name, category and icon from the bundle's info dictionary into a Product. text
 * renders the Product as the entry, escaping values with stringValue and execArgument. install
 * runs these steps in order, copies a square PNG icon into the hicolor theme, writes the entry in
 * one step, then starts the cache tools without waiting. Failures come back as a message, and
 * nullopt means success.
 */
#include "installer/engine/DesktopEntry.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/system/DetachedProcess.h"
#include "platform/system/ProgramSearch.h"

namespace fs = std::filesystem;

namespace DesktopEntry {
namespace {

std::optional<std::string> infoString(const NSBundle& bundle, const char* key) {
    // A missing key, a non-string value and an empty string all count as absent, so callers never
    // get an empty value.
    auto value = bundle.objectForInfoDictionaryKey(NSString(key));
    if (!value || !value->isString() || value->string().isEmpty()) return std::nullopt;
    return value->string().UTF8String();
}

// The main categories of the launcher's menus for the bundle's declared kind of application.
std::string categoriesFor(const std::optional<std::string>& kind) {
    static const std::map<std::string, std::string> known{
        {"public.app-category.photography", "Graphics;Photography;"},
        {"public.app-category.graphics-design", "Graphics;"},
        {"public.app-category.video", "AudioVideo;Video;"},
        {"public.app-category.music", "AudioVideo;Audio;"},
        {"public.app-category.developer-tools", "Development;"},
        {"public.app-category.productivity", "Office;"},
        {"public.app-category.utilities", "Utility;"},
    };
    // A missing kind, or one not in the table, falls back to Utility;.
    const auto found = kind ? known.find(*kind) : known.end();
    return found == known.end() ? "Utility;" : found->second;
}

// A string value of the entry: backslashes and the characters that would end or break the line
// escaped, a leading space kept.
std::string stringValue(const std::string& text) {
    std::string escaped;
    // Only a leading space becomes \s and inner spaces stay, so " My App" becomes "\sMy App".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else if (c == '\t') escaped += "\\t";
        else if (c == '\r') escaped += "\\r";
        else if (c == ' ' && i == 0) escaped += "\\s";
        else escaped += c;
    }
    return escaped;
}

// Width and height of a PNG file, from its header.
std::optional<std::pair<unsigned, unsigned>> pngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> header{};
    // An unreadable file, or one shorter than 24 bytes, gives nullopt.
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // After the eight-byte signature come the first chunk's four-byte length and its type, which
    // must be IHDR. Width and height follow as big-endian 32-bit numbers at bytes 16 and 20, so 00
    // 00 01 00 reads as 256.
    if (!std::equal(signature.begin(), signature.end(), header.begin()) || std::memcmp(&header[12], "IHDR", 4) != 0) {
        return std::nullopt;
    }
    auto big = [&](std::size_t at) {
        return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 | unsigned(header[at + 2]) << 8 | header[at + 3];
    };
    return std::pair{big(16), big(20)};
}

// Replaces `path` with `contents` in one step (a reader sees the old file or the whole new one),
// making its folder first.
void writeReplacing(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    Ref<NSError> error;
    // The true argument asks for an atomic write. A failed write becomes filesystem_error,
    // carrying the error's text when there is one.
    if (!NSData::dataWithBytes(contents.data(), contents.size())->writeToFile(NSString(path.string()), true, &error)) {
        throw fs::filesystem_error(error ? error->localizedDescription().UTF8String() : "cannot write", path,
                                   std::make_error_code(std::errc::io_error));
    }
}

// Asks a cache tool to catch up when it is installed; it runs on its own, nobody waits for it.
void refresh(const std::vector<std::string>& command) {
    // A tool not found on the search path is skipped, and a failure to start it is dropped.
    if (!ProgramSearch::resolve(command.front())) return;
    DetachedProcess::Failure ignored;
    DetachedProcess::start(command, ignored);
}

}  // namespace

std::optional<Product> read(const std::string& bundlePath, std::string& problem) {
    Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString(bundlePath));
    if (!bundle) {
        problem = "no bundle at " + bundlePath;
        return std::nullopt;
    }
    Product product;
    // Both come back non-empty or absent, so the test below can read front() directly.
    auto identifier = infoString(*bundle, "CFBundleIdentifier");
    auto executable = infoString(*bundle, "CFBundleExecutable");
    // The identifier names files: no folder separators, no hidden names.
    if (!identifier || identifier->find('/') != std::string::npos || identifier->front() == '.' || !executable ||
        executable->find('/') != std::string::npos) {
        problem = "the bundle at " + bundlePath + " names no usable identifier or executable";
        return std::nullopt;
    }
    product.identifier = *identifier;
    // The executable's existence is not checked here.
    product.executablePath = (fs::path(bundlePath) / "Contents" / "MacOS" / *executable).string();
    // Display name first, then bundle name, then the bundle folder's name without its extension:
    // /Applications/Foo.app gives Foo.
    product.name = infoString(*bundle, "CFBundleDisplayName")
                       .value_or(infoString(*bundle, "CFBundleName").value_or(fs::path(bundlePath).stem().string()));
    product.categories = categoriesFor(infoString(*bundle, "LSApplicationCategoryType"));
    if (auto icon = infoString(*bundle, "CFBundleIconFile"); icon && icon->find('/') == std::string::npos) {
        // An icon name without an extension is taken as PNG, so AppIcon becomes AppIcon.png. A
        // name containing a slash gives no icon.
        const std::string file = fs::path(*icon).has_extension() ? *icon : *icon + ".png";
        product.icon = (fs::path(bundlePath) / "Contents" / "Resources" / file).string();
    }
    return product;
}

std::optional<std::string> execArgument(const std::string& path) {
    for (unsigned char c : path) {
        // An Exec line cannot hold control characters or DEL, so such a path has no argument.
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    }
    static const std::string reserved = " \t\"'\\><~|&;$*?#()`";
    std::string argument;
    if (path.find_first_of(reserved) == std::string::npos) {
        argument = path;
    } else {
        argument = "\"";
        for (char c : path) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
            argument += c;
        }
        argument += '"';
    }
    // The Exec value is a string value too: its backslashes are escaped once more; and a literal
    // '%' is "%%", as field codes start with it.
    std::string value;
    // Example: a\b c is quoted to "a\\b c" and then becomes "a\\\\b c". 50%run has nothing
    // reserved and becomes 50%%run.
    for (char c : argument) {
        if (c == '\\') value += "\\\\";
        else if (c == '%') value += "%%";
        else value += c;
    }
    return value;
}

std::string text(const Product& product, const std::string& iconName) {
    std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.4\n";
    entry += "Name=" + stringValue(product.name) + "\n";
    // A path that cannot be written gives an empty Exec; install refuses such a bundle before
    // calling this.
    entry += "Exec=" + execArgument(product.executablePath).value_or("") + "\n";
    if (!iconName.empty()) entry += "Icon=" + stringValue(iconName) + "\n";
    entry += "Categories=" + product.categories + "\n";
    entry += "Terminal=false\n";
    return entry;
}

std::optional<std::string> install(const std::string& bundlePath, const std::string& dataHome) {
    std::string problem;
    std::optional<Product> product = read(bundlePath, problem);
    if (!product) return problem;
    // Checked before any file is written, so a refused bundle leaves nothing behind.
    if (!execArgument(product->executablePath)) return "the program's path cannot be written in a desktop entry: " + bundlePath;
    if (dataHome.empty()) return std::string("no data folder for the desktop entry (neither XDG_DATA_HOME nor HOME is set)");
    const fs::path applications = fs::path(dataHome) / "applications";
    const fs::path iconTheme = fs::path(dataHome) / "icons" / "hicolor";
    try {
        std::string iconName;
        if (product->icon) {
            auto size = pngSize(*product->icon);
            // Only a square icon with a nonzero side is copied, into a folder named by its size:
            // 256×256 goes to icons/hicolor/256x256/apps/<identifier>.png. Any other icon is
            // skipped, and the entry then has no Icon key.
            if (size && size->first == size->second && size->first > 0) {
                const std::string sizeFolder = std::to_string(size->first) + "x" + std::to_string(size->second);
                Ref<NSData> pixels = NSData::dataWithContentsOfFile(NSString(*product->icon));
                // An icon that passed the header check but cannot be read aborts the whole
                // install, entry included.
                if (!pixels) throw fs::filesystem_error("cannot read the icon", *product->icon, std::make_error_code(std::errc::io_error));
                writeReplacing(iconTheme / sizeFolder / "apps" / (product->identifier + ".png"),
                               std::string(reinterpret_cast<const char*>(pixels->bytes()), pixels->length()));
                iconName = product->identifier;
            }
        }
        // Written after the icon, so the entry never names an icon that was not placed.
        writeReplacing(applications / (product->identifier + ".desktop"), text(*product, iconName));
    } catch (const fs::filesystem_error& failure) {
        return std::string("cannot write the desktop entry: ") + failure.what();
    }
    // Both tools run only after every write succeeded, and nothing waits for them.
    refresh({"update-desktop-database", "-q", applications.string()});
    refresh({"gtk-update-icon-cache", "-q", "-t", iconTheme.string()});
    return std::nullopt;
}

std::string userDataHome() {
    // The first user-domain application support folder, with its tilde expanded; empty when the
    // search finds none.
    const std::vector<NSString> folders = NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true);
    return folders.empty() ? std::string() : folders.front().UTF8String();
}

}  // namespace DesktopEntry
