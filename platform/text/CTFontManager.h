#pragma once

// Making font files known to the text layer at run time. Faces shipped in the main bundle's
// `Resources/Fonts` are known from the start; others (a test's fonts, a plug-in's) are registered
// here. Fonts are registered for this process only: nothing is installed for other programs.

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"

inline constexpr char kCTFontManagerErrorDomain[] = "CTFontManagerErrorDomain";

// Error codes of kCTFontManagerErrorDomain.
enum : NSInteger {
    kCTFontManagerErrorFileNotFound = 101,
    kCTFontManagerErrorUnrecognizedFormat = 103,
};

enum CTFontManagerScope : std::uint32_t {
    kCTFontManagerScopeNone = 0,
    kCTFontManagerScopeProcess = 1,
};

// Registers the font file at the file URL fontURL, or every font file in the folder it names, so
// that NSFont finds its faces by PostScript name. NO, with *error (optional) naming the path, when
// there is nothing at the URL or nothing there can be read as a font.
PLATFORM_API bool CTFontManagerRegisterFontsForURL(NSURL* fontURL, CTFontManagerScope scope, Ref<NSError>* error);
