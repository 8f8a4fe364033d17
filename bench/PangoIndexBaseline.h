#pragma once

// The baseline of the text hit-test benchmarks: each iteration lays `text` out with pango alone
// (13-point DejaVu Sans, `width` points wide, wrapped at words or characters) and asks the layout
// for the index at (x, y), points from its top-left corner. The text must make three lines.

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

inline void benchIndexThroughPango(benchmark::State& state, const char* text, double width, double x, double y) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(font, 13 * PANGO_SCALE);
    int lines = 0;
    for (auto _ : state) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, text, -1);
        int index = 0, trailing = 0;
        pango_layout_xy_to_index(layout, static_cast<int>(x * PANGO_SCALE), static_cast<int>(y * PANGO_SCALE), &index,
                                 &trailing);
        benchmark::DoNotOptimize(index);
        lines = pango_layout_get_line_count(layout);
        g_object_unref(layout);
    }
    pango_font_description_free(font);
    g_object_unref(context);
    if (lines != 3) state.SkipWithError("the text is not three lines long");
}
