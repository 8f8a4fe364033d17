#pragma once

// The installed product in the desktop's application launcher: a desktop entry named after the
// bundle identifier in the user's applications data folder ($XDG_DATA_HOME/applications) and the
// bundle's icon in the user's hicolor icon theme, written after each successful install (so a
// replaced copy's entry is rewritten), in the desktop entry format launchers read. Writing them is
// a courtesy: a failure is one line on standard error, never a failed install.

#include <optional>
#include <string>

namespace DesktopEntry {

// What the entry says of a bundle, read from its information property list.
struct Product {
    std::string identifier;      // CFBundleIdentifier: the entry's and the icon's file name
    std::string name;            // CFBundleDisplayName, else CFBundleName, else the bundle's name
    std::string executablePath;  // the bundle's CFBundleExecutable in Contents/MacOS
    std::string categories;      // from LSApplicationCategoryType, "Utility;" when unknown
    std::optional<std::string> icon;  // the PNG named by CFBundleIconFile in Contents/Resources
};

// Reads the bundle at `bundlePath`; nullopt with `problem` set when it names no identifier or
// executable.
std::optional<Product> read(const std::string& bundlePath, std::string& problem);

// The entry's text; `iconName` is the Icon key's value, none when empty.
std::string text(const Product& product, const std::string& iconName);

// A program path as one argument of the Exec key: quoted when it needs to be, with the escapes
// the quoting and the string value each require, and '%' doubled. nullopt for a path no Exec
// line can hold (a line break or another control character).
std::optional<std::string> execArgument(const std::string& path);

// Writes the entry and the icon for the bundle at `bundlePath` under `dataHome` (the XDG data
// folder) and asks the desktop's caches to catch up when their tools are installed. Answers the
// problem in one line, or nullopt when all went well.
std::optional<std::string> install(const std::string& bundlePath, const std::string& dataHome);

// The user's XDG data folder (their Application Support folder on this platform); empty when
// neither XDG_DATA_HOME nor HOME is set.
std::string userDataHome();

}  // namespace DesktopEntry
