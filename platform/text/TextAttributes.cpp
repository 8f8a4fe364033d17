/*
 * Translates an attributed string's attributes into a Pango attribute list over UTF-8 byte ranges,
 * one attribute run at a time, using TextIndexMap to turn each run's UTF-16 range into bytes.
 * Fonts and foreground colours are read from the CoreText keys first and the NS keys second;
 * colours may be NSColor or CGColor. Thick underlines are not given to Pango but returned as byte
 * ranges with colour, offset and thickness, for the layout to paint itself. Other nonzero
 * underline styles become Pango single or double underlines.
 */
#include "platform/text/detail/TextAttributes.h"

#include <optional>

#include "platform/foundation/NSNumber.h"
#include "platform/graphics/NSColor.h"

namespace text {

namespace {

// The native underline styles that are not drawn single (the low byte of the attribute's value).
constexpr std::int64_t kUnderlineThick = 0x02;
// Any other nonzero low byte is drawn as a single underline.
constexpr std::int64_t kUnderlineDouble = 0x09;

// Null when the key is absent or its value is of another class; the pointer is borrowed from the
// dictionary and lives only as long as it does.
template <class T>
T* valueAs(const NSAttributeDictionary& attributes, const NSAttributedStringKey& name) {
    auto found = attributes.find(name);
    if (found == attributes.end() || !found->second->isKindOfClass(T::staticClass())) return nullptr;
    return static_cast<T*>(found->second.get());
}

// NSColor is tried before CGColor; any other value type counts as no colour.
std::optional<RGBA> colorValue(const NSAttributeDictionary& attributes, const NSAttributedStringKey& name) {
    if (NSColor* color = valueAs<NSColor>(attributes, name)) {
        return RGBA{color->redComponent(), color->greenComponent(), color->blueComponent(), color->alphaComponent()};
    }
    if (CGColor* color = valueAs<CGColor>(attributes, name)) {
        return RGBA{color->red(), color->green(), color->blue(), color->alpha()};
    }
    return std::nullopt;
}

// Maps a 0 to 1 component onto Pango's 16-bit range with rounding: 0.5 becomes 32767.5 + 0.5,
// truncated to 32768.
guint16 channel(double v) { return static_cast<guint16>(v * 65535 + 0.5); }

// Stamps every attribute it adds with one run's byte range before inserting it;
// pango_attr_list_insert takes ownership of the attribute.
class RunAttributes {
public:
    RunAttributes(PangoAttrList* list, std::size_t start, std::size_t end) : list_(list), start_(start), end_(end) {}

    void add(PangoAttribute* attribute) {
        attribute->start_index = static_cast<guint>(start_);
        attribute->end_index = static_cast<guint>(end_);
        pango_attr_list_insert(list_, attribute);
    }

    // Pango keeps no alpha for underline colours: alphaAttribute may be null.
    void addColor(const RGBA& color, PangoAttribute* (*colorAttribute)(guint16, guint16, guint16),
                  PangoAttribute* (*alphaAttribute)(guint16)) {
        add(colorAttribute(channel(color.red), channel(color.green), channel(color.blue)));
        // Pango draws fully opaque by default, so an alpha attribute is added only below 1.
        if (alphaAttribute && color.alpha < 1) add(alphaAttribute(channel(color.alpha)));
    }

private:
    PangoAttrList* list_;
    std::size_t start_;
    std::size_t end_;
};

}  // namespace

// Also the fallback font of every layout and the source of underline metrics for runs without a
// font attribute.
NSFont* defaultFont() {
    // Never released, so that it outlives every layout.
    static NSFont* const font = NSFont::systemFontOfSize(12).leak();
    return font;
}

LayoutAttributes layoutAttributes(const NSAttributedString& text, const TextIndexMap& map) {
    LayoutAttributes result{pango_attr_list_new(), {}};
    // Inserted with its default range over the whole text, so Pango adds no hyphen where it breaks
    // inside a word.
    pango_attr_list_insert(result.list, pango_attr_insert_hyphens_new(FALSE));

    for (NSUInteger index = 0; index < text.length();) {
        NSRange range;
        const NSAttributeDictionary attributes = text.attributesAtIndex(index, &range);
        // Advancing to the end of the effective range visits each run once.
        index = NSMaxRange(range);
        const std::size_t start = map.byteOffsetOfUnit(range.location);
        const std::size_t end = map.byteOffsetOfUnit(NSMaxRange(range));
        RunAttributes run(result.list, start, end);

        NSFont* font = valueAs<NSFont>(attributes, kCTFontAttributeName);
        if (!font) font = valueAs<NSFont>(attributes, NSFontAttributeName);
        if (font) {
            PangoFontDescription* description = font->face().descriptionAtSize(font->pointSize());
            run.add(pango_attr_font_desc_new(description));
            // pango_attr_font_desc_new copies the description, so the local one is freed at once.
            pango_font_description_free(description);
        }

        std::optional<RGBA> foreground = colorValue(attributes, kCTForegroundColorAttributeName);
        if (!foreground) foreground = colorValue(attributes, NSForegroundColorAttributeName);
        if (foreground) run.addColor(*foreground, pango_attr_foreground_new, pango_attr_foreground_alpha_new);
        if (auto background = colorValue(attributes, NSBackgroundColorAttributeName)) {
            run.addColor(*background, pango_attr_background_new, pango_attr_background_alpha_new);
        }

        NSNumber* underline = valueAs<NSNumber>(attributes, NSUnderlineStyleAttributeName);
        // Only the low byte selects the style: a value of 0x109 masks to 0x09 and is drawn double;
        // a missing number means no underline.
        const std::int64_t style = underline ? underline->integerValue() & 0xFF : 0;
        std::optional<RGBA> underlineColor = colorValue(attributes, NSUnderlineColorAttributeName);
        // The offset is negated so that it grows downwards from the baseline, and the thickness is
        // twice the font's: with underlinePosition -0.1 em, underlineThickness 0.05 em and 12
        // points, the bar starts 1.2 points below the baseline and is 1.2 points thick. Its colour
        // is the underline colour, else the foreground, else RGBA{}.
        if (style == kUnderlineThick) {
            // A run without a font attribute is shaped with the layout's fallback font, so its
            // metrics come from the default font.
            const NSFont* metricsFont = font ? font : defaultFont();
            const FontMetricsPerEm& metrics = metricsFont->face().metrics;
            const double size = metricsFont->pointSize();
            result.thickUnderlines.push_back({start, end, underlineColor.value_or(foreground.value_or(RGBA{})),
                                              -metrics.underlinePosition * size,
                                              2 * metrics.underlineThickness * size});
        } else if (style != 0) {
            run.add(pango_attr_underline_new(style == kUnderlineDouble ? PANGO_UNDERLINE_DOUBLE
                                                                         : PANGO_UNDERLINE_SINGLE));
            if (underlineColor) {
                run.addColor(*underlineColor, pango_attr_underline_color_new, nullptr);
            }
        }
    }
    return result;
}

}  // namespace text
