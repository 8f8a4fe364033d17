/*
 * Wraps a PangoLayout in TextLayout::Impl: the constructor converts the text to UTF-8 through
 * TextIndexMap, build applies fonts, colours and paragraph options and then collectLines reads
 * each line back as a Line in points and UTF-16 units, with a parallel PangoLine kept for
 * hit-testing and thick underlines. For nil or empty text build is skipped, so layout stays null,
 * lines stay empty and drawing does nothing. Painting goes through cairo: the layout is placed at
 * a top-left corner, flipped for unflipped spaces, and the thick underlines that Pango was not
 * given are filled afterwards.
 */
#include "platform/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/detail/CairoContext.h"
#include "platform/text/detail/FontLibrary.h"
#include "platform/text/detail/TextAttributes.h"

namespace {

// Pango counts in 1/1024 points and in int; positions far outside any text are clamped.
int toUnits(CGFloat points) {
    // 2^30 units is 2^20 points, the same bound as unlimitedWidth, and keeps the product inside
    // int.
    constexpr CGFloat limit = 1 << 30;
    if (std::isnan(points)) return 0;
    return static_cast<int>(std::lround(std::clamp(points * PANGO_SCALE, -limit, limit)));
}

CGFloat toPoints(int units) { return static_cast<CGFloat>(units) / PANGO_SCALE; }

// Negative widths, widths at or past unlimitedWidth and infinity leave lines unbounded, so a width
// of -1 never wraps.
bool limits(CGFloat width) { return width >= 0 && width < TextLayout::unlimitedWidth; }

// Where a line starts within the width, as a fraction of the room left.
CGFloat flushFactor(NSTextAlignment alignment) {
    switch (alignment) {
        case NSTextAlignmentRight: return 1;
        case NSTextAlignmentCenter: return 0.5;
        default: return 0;
    }
}

// With auto direction on, Pango reverses left alignment in right-to-left paragraphs, which gives
// natural alignment its meaning.
void applyAlignment(PangoLayout* layout, NSTextAlignment alignment) {
    // Left, right and centre are meant literally; natural (and justified) text follows the
    // direction of each paragraph.
    const bool natural = alignment == NSTextAlignmentNatural || alignment == NSTextAlignmentJustified;
    pango_layout_set_auto_dir(layout, natural);
    pango_layout_set_justify(layout, alignment == NSTextAlignmentJustified);
    switch (alignment) {
        case NSTextAlignmentRight: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
        case NSTextAlignmentCenter: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
        default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
}

void applyLineBreaking(PangoLayout* layout, const TextLayout::Options& options) {
    switch (options.lineBreakMode) {
        case NSLineBreakByCharWrapping: pango_layout_set_wrap(layout, PANGO_WRAP_CHAR); break;
        // The truncating modes only ellipsize; Pango ellipsizes only when the layout has a width.
        case NSLineBreakByTruncatingHead: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_START); break;
        case NSLineBreakByTruncatingTail: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END); break;
        case NSLineBreakByTruncatingMiddle: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE); break;
        default: pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR); break;
    }
    // Clipped lines are not broken at all; the width only places them (see Impl::shift).
    if (limits(options.width) && options.lineBreakMode != NSLineBreakByClipping) {
        pango_layout_set_width(layout, toUnits(options.width));
    }
    pango_layout_set_single_paragraph_mode(layout, options.singleLine);
}

}  // namespace

struct TextLayout::Impl {
    // What pango knows of a line, for hit testing and drawing.
    struct PangoLine {
        PangoLayoutLine* line;
        int startByte;
        int contentEndByte;  // before the paragraph separator that ends the line
        int width;
    };

    // The index map is built even for empty text, so the caret functions can use it on any layout.
    Impl(const Options& o, const NSString& text) : options(o), map(text) {}
    ~Impl() {
        if (layout) g_object_unref(layout);
    }

    void build(const NSAttributedString& text);
    void collectLines();
    void paint(cairo_t* cr, CGPoint topLeft, bool flipped, const CGRect* clip) const;
    void drawThickUnderlines(cairo_t* cr) const;
    // The byte offset where the character before byte starts; callers only pass a byte past the
    // line's start.
    int previousCharacter(int byte) const {
        const char* text = map.utf8().data();
        return static_cast<int>(g_utf8_prev_char(text + byte) - text);
    }

    Options options;
    TextIndexMap map;
    PangoLayout* layout = nullptr;
    std::vector<text::ThickUnderline> thickUnderlines;
    std::vector<Line> lines;
    std::vector<PangoLine> pangoLines;
    CGSize size{};
    // Pango places unbroken lines within their own widest line; clipped lines are placed within
    // the width by moving the whole layout.
    CGFloat shift = 0;
};

void TextLayout::Impl::build(const NSAttributedString& text) {
    layout = pango_layout_new(text::FontLibrary::shared().context());
    pango_layout_set_text(layout, map.utf8().data(), static_cast<int>(map.utf8().size()));
    PangoFontDescription* fallback = text::defaultFont()->face().descriptionAtSize(text::defaultFont()->pointSize());
    // Pango copies the description, so the local one is freed; runs without a font attribute use
    // this one.
    pango_layout_set_font_description(layout, fallback);
    pango_font_description_free(fallback);
    text::LayoutAttributes attributes = text::layoutAttributes(text, map);
    pango_layout_set_attributes(layout, attributes.list);
    // The layout holds its own reference to the list, so ours is dropped here.
    pango_attr_list_unref(attributes.list);
    thickUnderlines = std::move(attributes.thickUnderlines);

    applyAlignment(layout, options.alignment);
    applyLineBreaking(layout, options);
    pango_layout_set_spacing(layout, toUnits(options.lineSpacing));

    // The shift must be known before collectLines, which adds it to each line's x, and the extents
    // are read only once every option is applied.
    if (options.lineBreakMode == NSLineBreakByClipping && limits(options.width)) {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        // Right-aligned text 130 points wide in 100 points gets a shift of -30, so the clipped
        // line shows its right end.
        shift = (options.width - toPoints(logical.width)) * flushFactor(options.alignment);
    }
    collectLines();
}

void TextLayout::Impl::collectLines() {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    // A Pango layout always has at least one line, so the loop body runs at least once and
    // lines.back() below is valid.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter);
        Line metrics;
        metrics.range.location = map.unitIndexOfByte(static_cast<std::size_t>(line->start_index));
        metrics.x = toPoints(logical.x) + shift;
        metrics.top = toPoints(logical.y);
        metrics.baseline = toPoints(baseline);
        // Ascent and descent are the distances from the baseline to the top and bottom of the
        // line's logical rectangle.
        metrics.ascent = toPoints(baseline - logical.y);
        metrics.descent = toPoints(logical.y + logical.height - baseline);
        metrics.leading = options.lineSpacing;
        metrics.width = toPoints(logical.width);
        lines.push_back(metrics);
        pangoLines.push_back({line, line->start_index, line->start_index + line->length, logical.width});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line runs to the next line's start, so its range includes the break that ends it; the
        // last one runs to the end of the text.
        const NSUInteger end = i + 1 < lines.size() ? lines[i + 1].range.location : map.length();
        lines[i].range.length = end - lines[i].range.location;
        size.width = std::max(size.width, lines[i].width);
    }
    const Line& last = lines.back();
    size.height = last.top + last.ascent + last.descent + last.leading;
}

void TextLayout::Impl::paint(cairo_t* cr, CGPoint topLeft, bool flipped, const CGRect* clip) const {
    // Pango draws through cairo's current path; the context's own path must survive it.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    if (clip) {
        cairo_rectangle(cr, clip->origin.x, clip->origin.y, clip->size.width, clip->size.height);
        // The clip is set before the translation, so rect is in the context's user space.
        cairo_clip(cr);
    }
    // Pango lays out top-down: in an unflipped space, turn y downwards from the top-left corner.
    cairo_translate(cr, topLeft.x + shift, topLeft.y);
    if (!flipped) cairo_scale(cr, 1, -1);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Black applies only where no foreground attribute sets a colour.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    drawThickUnderlines(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

// Each underline adds one rectangle per visual range on every line it overlaps and fills them in
// its own colour in one go, in the same coordinates Pango just drew in.
void TextLayout::Impl::drawThickUnderlines(cairo_t* cr) const {
    for (const text::ThickUnderline& underline : thickUnderlines) {
        cairo_set_source_rgba(cr, underline.color.red, underline.color.green, underline.color.blue,
                              underline.color.alpha);
        for (std::size_t i = 0; i < pangoLines.size(); ++i) {
            // Limiting the range to the line's content keeps the paragraph separator out of the
            // underline; lines without overlap are skipped.
            const int start = std::max(static_cast<int>(underline.startByte), pangoLines[i].startByte);
            const int end = std::min(static_cast<int>(underline.endByte), pangoLines[i].contentEndByte);
            if (start >= end) continue;
            int* ranges = nullptr;
            int count = 0;
            pango_layout_line_get_x_ranges(pangoLines[i].line, start, end, &ranges, &count);
            for (int r = 0; r < count; ++r) {
                cairo_rectangle(cr, toPoints(ranges[2 * r]), lines[i].baseline + underline.offset,
                                toPoints(ranges[2 * r + 1] - ranges[2 * r]), underline.thickness);
            }
            g_free(ranges);
        }
        cairo_fill(cr);
    }
}

TextLayout::Options TextLayout::optionsForText(const NSAttributedString* text, CGFloat width) {
    // Only the style at index 0 is read; a value that is not an NSParagraphStyle, or a null text,
    // falls back to the default style.
    Ref<NSObject> value = text ? text->attribute(NSParagraphStyleAttributeName, 0, nullptr) : nullptr;
    Ref<NSParagraphStyle> style = NSParagraphStyle::defaultParagraphStyle();
    if (value && value->isKindOfClass(NSParagraphStyle::staticClass())) style = static_cast<NSParagraphStyle*>(value.get());
    Options options;
    options.width = width;
    options.alignment = style->alignment();
    options.lineBreakMode = style->lineBreakMode();
    options.lineSpacing = style->lineSpacing();
    return options;
}

TextLayout::TextLayout(const NSAttributedString* text, const Options& options)
    : impl_(std::make_unique<Impl>(options, text ? text->string() : NSString())) {
    // Layouts of nil or empty text are never built: layout stays null, lines stay empty and size
    // stays zero.
    if (text && text->length() > 0) impl_->build(*text);
}

TextLayout::~TextLayout() = default;

const TextLayout::Options& TextLayout::options() const { return impl_->options; }

const std::vector<TextLayout::Line>& TextLayout::lines() const { return impl_->lines; }

CGSize TextLayout::size() const { return impl_->size; }

NSUInteger TextLayout::caretIndexAt(std::size_t line, CGFloat x) const {
    if (line >= impl_->pangoLines.size()) return 0;
    const Impl::PangoLine& l = impl_->pangoLines[line];
    const int position = toUnits(x);
    // Positions at or before the line's left edge answer its first index, and positions at or past
    // its width the index before its line break, without asking Pango.
    if (position <= 0) return impl_->map.unitIndexOfByte(static_cast<std::size_t>(l.startByte));
    if (position >= l.width) return impl_->map.unitIndexOfByte(static_cast<std::size_t>(l.contentEndByte));
    int index = 0;
    int trailing = 0;
    pango_layout_line_x_to_index(l.line, position, &index, &trailing);
    // `trailing` counts the characters of the grapheme when x lies on its trailing half.
    const char* text = impl_->map.utf8().data();
    const char* caret = text + index;
    // Stepping forward once per trailing character moves the caret past the grapheme: a point on
    // the right half of a one-character grapheme at byte 4 answers the index of byte 5.
    for (; trailing > 0; --trailing) caret = g_utf8_next_char(caret);
    return impl_->map.unitIndexOfByte(static_cast<std::size_t>(caret - text));
}

CGFloat TextLayout::caretOffset(std::size_t line, NSUInteger index, CGFloat* secondary) const {
    if (line >= impl_->pangoLines.size()) {
        if (secondary) *secondary = 0;
        return 0;
    }
    const Impl::PangoLine& l = impl_->pangoLines[line];
    // An index outside the line is clamped to its start or to the end of its content.
    const int byte = std::clamp(static_cast<int>(impl_->map.byteOffsetOfUnit(index)), l.startByte, l.contentEndByte);
    // The leading edge of the character after the caret (at the end of the line: the trailing
    // edge of the last one), and the trailing edge of the character before it.
    int at = 0;
    // Inside the line the leading edge of the character at byte is used; at the end of a non-empty
    // line, the trailing edge of its last character; an empty line answers 0.
    if (byte < l.contentEndByte) {
        pango_layout_line_index_to_x(l.line, byte, FALSE, &at);
    } else if (byte > l.startByte) {
        pango_layout_line_index_to_x(l.line, impl_->previousCharacter(byte), TRUE, &at);
    }
    int before = at;
    if (byte > l.startByte) pango_layout_line_index_to_x(l.line, impl_->previousCharacter(byte), TRUE, &before);
    if (secondary) *secondary = toPoints(before);
    return toPoints(at);
}

void TextLayout::draw(CGContext* context, CGPoint topLeft, bool flipped) const {
    // Nothing is drawn when the context has no cairo surface or the text was empty.
    if (cairo_t* cr = graphics::cairoOf(context); cr && impl_->layout) impl_->paint(cr, topLeft, flipped, nullptr);
}

void TextLayout::drawInRect(CGContext* context, CGRect rect, bool flipped) const {
    cairo_t* cr = graphics::cairoOf(context);
    if (!cr || !impl_->layout) return;
    // Standardizing makes negative widths and heights work; in an unflipped space the rectangle's
    // top is at origin.y plus its height.
    const CGRect r = CGRectStandardize(rect);
    const CGPoint topLeft{r.origin.x, flipped ? r.origin.y : r.origin.y + r.size.height};
    impl_->paint(cr, topLeft, flipped, &r);
}

CGSize TextLayout::fittingSize(const NSAttributedString* text, CGFloat width) {
    CGSize size = TextLayout(text, optionsForText(text, width)).size();
    // A line may be wider than width, since clipped lines are not broken, so the answered width is
    // capped at width when it limits lines.
    if (limits(width)) size.width = std::min(size.width, width);
    return size;
}
