#pragma once

// The fonts the text layer can use, and the pango context every layout is made in. For code
// inside libplatform only.
//
// Fonts come from a fontconfig configuration of our own: the system's font folders and rules
// (for the system sans face), plus the faces in the main bundle's `Resources/Fonts` folder and
// any registered later. Nothing is installed for other programs. Pango sees exactly this
// configuration through a font map of our own.
//
// Layouts are made without hinted metrics or rounded glyph positions, so that a text measures
// the same whatever it is later drawn into (a 1x or 2x bitmap, a window): measuring, hit testing
// and drawing agree.
//
// Made when the first font or layout is asked for, and kept for the life of the process. Like
// all text and UI work, it is used from the main thread; its face tables are locked anyway, so
// fonts may be looked up from any thread.

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/text/detail/FontFace.h"

namespace text {

class FontLibrary {
public:
    static FontLibrary& shared();

    // Adds the face file at path, or every face file in the folder at path; NO when there is no
    // such file or folder or fontconfig could not read it.
    bool addFonts(const std::string& path);

    // The face whose PostScript name is `name`, when fontconfig lists it and pango loads exactly
    // that face for it; nil otherwise.
    std::shared_ptr<const FontFace> faceNamed(const std::string& postScriptName);
    // Fontconfig's best match for sans-serif, regular or bold. Throws std::runtime_error when
    // the system has no font at all.
    std::shared_ptr<const FontFace> systemFace(bool bold);

    PangoContext* context() const { return context_; }

private:
    FontLibrary();
    // The face described by a pattern that fontconfig answered; nil when pango would draw
    // another face for it.
    std::shared_ptr<const FontFace> faceFromPattern(FcPattern* pattern);
    std::shared_ptr<const FontFace> systemFaceMatch(bool bold);

    FcConfig* config_ = nullptr;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;

    std::mutex lock_;
    // By PostScript name; nil records a name that was looked for and not found.
    std::map<std::string, std::shared_ptr<const FontFace>> faces_;
    std::shared_ptr<const FontFace> systemFaces_[2];
};

}  // namespace text
