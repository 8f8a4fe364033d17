#pragma once

// One face of a font file as the text layer knows it: its names, where it lives, the pango
// description that selects exactly this face, and its vertical metrics per em. For code inside
// libplatform only; NSFont is a face at a size.

#include <pango/pango.h>

#include <string>

namespace text {

struct FontMetricsPerEm {
    double ascender = 0;
    double descender = 0;  // negative: below the baseline
    double lineGap = 0;
    double capHeight = 0;
    double xHeight = 0;
    double underlinePosition = 0;  // negative: below the baseline
    double underlineThickness = 0;
};

struct FontFace {
    FontFace(std::string postScriptName, std::string familyName, std::string file, int index,
             PangoFontDescription* description, FontMetricsPerEm metrics)
        : postScriptName(std::move(postScriptName)),
          familyName(std::move(familyName)),
          file(std::move(file)),
          index(index),
          description(description),
          metrics(metrics) {}
    ~FontFace() { pango_font_description_free(description); }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // A new description of this face at `size` points (one point is one unit of user space),
    // for the caller to free.
    PangoFontDescription* descriptionAtSize(double size) const {
        PangoFontDescription* sized = pango_font_description_copy(description);
        pango_font_description_set_absolute_size(sized, size * PANGO_SCALE);
        return sized;
    }

    const std::string postScriptName;
    const std::string familyName;
    const std::string file;
    const int index;
    // Family, weight, slant and width; no size.
    PangoFontDescription* const description;
    const FontMetricsPerEm metrics;
};

}  // namespace text
