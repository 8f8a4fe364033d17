#include "platform/text/detail/FontLibrary.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <stdexcept>

#include "platform/foundation/NSBundle.h"
#include "platform/text/TextLayoutCache.h"

namespace text {

namespace {

std::string stringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                           : std::string();
}

int integerOf(FcPattern* pattern, const char* object) {
    int value = 0;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

const FcChar8* fcString(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// The metrics pango lays lines out with (the font's horizontal extents), and the ones it does not
// carry (cap and x height, underline), all per em.
FontMetricsPerEm metricsOf(PangoFont* font) {
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    hb_font_t* unscaled = hb_font_create(face);  // one unit per font unit
    const double upem = hb_face_get_upem(face);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(unscaled, &extents);
    auto position = [&](hb_ot_metrics_tag_t tag) {
        hb_position_t value = 0;
        hb_ot_metrics_get_position(unscaled, tag, &value);
        return value / upem;
    };
    FontMetricsPerEm metrics;
    metrics.ascender = extents.ascender / upem;
    metrics.descender = extents.descender / upem;
    metrics.lineGap = extents.line_gap / upem;
    metrics.capHeight = position(HB_OT_METRICS_TAG_CAP_HEIGHT);
    metrics.xHeight = position(HB_OT_METRICS_TAG_X_HEIGHT);
    metrics.underlinePosition = position(HB_OT_METRICS_TAG_UNDERLINE_OFFSET);
    metrics.underlineThickness = position(HB_OT_METRICS_TAG_UNDERLINE_SIZE);
    hb_font_destroy(unscaled);
    return metrics;
}

}  // namespace

FontLibrary& FontLibrary::shared() {
    // Never destroyed: layouts and fonts may outlive static destruction.
    static FontLibrary* const library = new FontLibrary();
    return *library;
}

FontLibrary::FontLibrary() {
    // The process's current configuration, loaded here once: pango's font map loads that same
    // one in a thread of its own when it is made and waits for it when given a configuration, so a
    // configuration of our own would be a second load of every font cache on the way to the
    // first frame.
    config_ = FcConfigReference(nullptr);
    if (!config_) throw std::runtime_error("FontLibrary: fontconfig could not load the system's font configuration");
    std::error_code ignored;
    auto bundleFonts = std::filesystem::path(NSBundle::mainBundle()->resourcePath().UTF8String()) / "Fonts";
    if (std::filesystem::is_directory(bundleFonts, ignored)) {
        FcConfigAppFontAddDir(config_, fcString(bundleFonts.string()));
    }

    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!fontMap_ || !PANGO_IS_FC_FONT_MAP(fontMap_)) {
        throw std::runtime_error("FontLibrary: pango has no fontconfig font map for cairo");
    }
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);

    context_ = pango_font_map_create_context(fontMap_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

bool FontLibrary::addFonts(const std::string& path) {
    std::error_code failure;
    const bool folder = std::filesystem::is_directory(path, failure);
    if (!folder && !std::filesystem::is_regular_file(path, failure)) return false;
    std::lock_guard<std::mutex> hold(lock_);
    if (!(folder ? FcConfigAppFontAddDir(config_, fcString(path)) : FcConfigAppFontAddFile(config_, fcString(path)))) {
        return false;
    }
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
    std::erase_if(faces_, [](const auto& entry) { return !entry.second; });
    TextLayoutCache::clear();
    return true;
}

std::shared_ptr<const FontFace> FontLibrary::faceNamed(const std::string& postScriptName) {
    std::lock_guard<std::mutex> hold(lock_);
    if (auto known = faces_.find(postScriptName); known != faces_.end()) return known->second;

    FcPattern* query = FcPatternCreate();
    FcPatternAddString(query, FC_POSTSCRIPT_NAME, fcString(postScriptName));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_SLANT, FC_WEIGHT, FC_WIDTH, FC_FILE, FC_INDEX,
                                            FC_POSTSCRIPT_NAME, nullptr);
    FcFontSet* listed = FcFontList(config_, query, objects);
    std::shared_ptr<const FontFace> face;
    for (int i = 0; listed && i < listed->nfont && !face; ++i) {
        // fontconfig compares names loosely; the name must be the face's very own.
        if (stringOf(listed->fonts[i], FC_POSTSCRIPT_NAME) == postScriptName) face = faceFromPattern(listed->fonts[i]);
    }
    if (listed) FcFontSetDestroy(listed);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(query);
    faces_[postScriptName] = face;
    return face;
}

std::shared_ptr<const FontFace> FontLibrary::systemFace(bool bold) {
    std::lock_guard<std::mutex> hold(lock_);
    std::shared_ptr<const FontFace>& face = systemFaces_[bold ? 1 : 0];
    if (!face) face = systemFaceMatch(bold);
    return face;
}

std::shared_ptr<const FontFace> FontLibrary::systemFaceMatch(bool bold) {
    FcPattern* pattern = FcNameParse(fcString("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    std::shared_ptr<const FontFace> face = match ? faceFromPattern(match) : nullptr;
    if (match) FcPatternDestroy(match);
    if (!face) throw std::runtime_error("FontLibrary: fontconfig has no sans-serif face to stand in as the system font");
    return face;
}

std::shared_ptr<const FontFace> FontLibrary::faceFromPattern(FcPattern* pattern) {
    const std::string file = stringOf(pattern, FC_FILE);
    const int index = integerOf(pattern, FC_INDEX);
    PangoFontDescription* description = pango_fc_font_description_from_pattern(pattern, FALSE);
    PangoFontDescription* probe = pango_font_description_copy(description);
    pango_font_description_set_absolute_size(probe, 12 * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(fontMap_, context_, probe);
    pango_font_description_free(probe);

    // Pango picks faces by family, weight, slant and width; make sure these select this face and
    // not a neighbour (a face that failed to load leaves the choice to another one).
    bool loaded = false;
    if (font && PANGO_IS_FC_FONT(font)) {
        FcPattern* used = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
        loaded = stringOf(used, FC_FILE) == file && integerOf(used, FC_INDEX) == index;
    }
    std::shared_ptr<const FontFace> face;
    if (loaded) {
        face = std::make_shared<const FontFace>(stringOf(pattern, FC_POSTSCRIPT_NAME), stringOf(pattern, FC_FAMILY),
                                                file, index, description, metricsOf(font));
    } else {
        pango_font_description_free(description);
    }
    if (font) g_object_unref(font);
    return face;
}

}  // namespace text
