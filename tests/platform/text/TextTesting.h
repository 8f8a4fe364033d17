#pragma once

// Helpers for text tests: the installer's bundled faces made known to the font loader, fonts
// that must exist, and attributed strings built range by range.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/text/CTFontManager.h"
#include "platform/text/NSFont.h"

namespace text_testing {

// The folder the installer ships its faces in (copied into the bundle's Resources/Fonts).
inline std::string bundledFontsFolder() {
    const char* source = std::getenv("ZR_SOURCE_DIR");
    const std::filesystem::path root =
        source && *source ? std::filesystem::path(source)
                          : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    return (root / "installer/resources/bundle/Fonts").string();
}

// Registers the bundled faces once per test program.
inline void registerBundledFonts() {
    static const bool registered = [] {
        Ref<NSError> error;
        bool ok = CTFontManagerRegisterFontsForURL(NSURL::fileURLWithPath(bundledFontsFolder(), true),
                                                   kCTFontManagerScopeProcess, &error);
        EXPECT_TRUE(ok) << (error ? error->description() : "");
        return ok;
    }();
    ASSERT_TRUE(registered);
}

// A bundled face; fails the test when it does not load.
inline Ref<NSFont> bundledFont(const char* name, CGFloat size) {
    registerBundledFonts();
    Ref<NSFont> font = NSFont::fontWithName(name, size);
    EXPECT_TRUE(font) << name;
    return font;
}

// Text with `attributes` over all of it.
inline Ref<NSMutableAttributedString> attributed(const NSString& text, const NSAttributeDictionary& attributes) {
    return make<NSMutableAttributedString>(text, attributes);
}

}  // namespace text_testing
