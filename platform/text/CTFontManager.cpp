/*
 * Registers the fonts at a file URL with the shared font library. Failures become
 * kCTFontManagerErrorDomain errors whose text names the call, the reason and the path. The scope
 * argument is not used.
 */
#include "platform/text/CTFontManager.h"

#include <filesystem>

#include "platform/text/detail/FontLibrary.h"

namespace {

// Always answers false, so a caller can return its result directly; the error is stored only when
// the caller asked for it.
bool fail(Ref<NSError>* error, NSInteger code, const NSString& path, const char* reason) {
    if (error) {
        *error = NSError::errorWithDomain(
            kCTFontManagerErrorDomain, code,
            {NSString("CTFontManagerRegisterFontsForURL: ") + reason + ": " + path, path, 0});
    }
    return false;
}

}  // namespace

bool CTFontManagerRegisterFontsForURL(NSURL* fontURL, CTFontManagerScope, Ref<NSError>* error) {
    const NSString path = fontURL ? fontURL->path() : NSString();
    std::error_code failure;
    // The error_code overload of exists makes an unreadable path answer false instead of throwing.
    // A nil URL gives an empty path and the same file-not-found error.
    if (!fontURL || !fontURL->isFileURL() || !std::filesystem::exists(path.UTF8String(), failure)) {
        return fail(error, kCTFontManagerErrorFileNotFound, path, "no font file or folder");
    }
    // Files and folders alike reach addFonts, and any false answer from it is reported as an
    // unrecognized format.
    if (!text::FontLibrary::shared().addFonts(path.UTF8String())) {
        return fail(error, kCTFontManagerErrorUnrecognizedFormat, path, "not readable as fonts");
    }
    return true;
}
