// A full redraw of the gallery's 900 × 600 window (title bar, labels in four faces, attributed
// runs, buttons, an image, a layer with corner radius and border, a flipped view, a custom view),
// through the UI layer (layout, view tree, layers, text through TextLayout, the frame handed to
// the backend), versus drawing the same primitives directly with cairo and pango into a bitmap of
// the same size. Prints both and a last line `ratio=<UI layer / direct>` (best runs); the UI
// layer's overhead should keep it at most 1.3.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BestTimes.h"
#include "bench/GalleryWindow.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/ui/NSApplication.h"

namespace {

// Times a full redraw of the gallery window two ways: through the UI layer, where the gallery
// window is opened once and each iteration calls `display()`, and by drawing equivalent primitives
// with cairo and pango into a 900 × 628 ARGB32 image. The direct path builds a `DirectScene` once
// outside timing, holding the bundle's fonts, a pango context and the badge picture. Each
// iteration then calls `drawDirectly`, which paints everything in back-to-front order and converts
// storyboard rectangles with `top()`. `main` forces the headless backend before any benchmark runs
// and reports the ratio of the best times.
constexpr int kWidth = 900;
constexpr int kHeight = 628;  // the content and the 28-point title bar

void BM_GalleryRedrawThroughTheUILayer(benchmark::State& state) {
    Ref<NSWindow> window = gallery_window::open();
    // Turns the main loop for 200 ms with a predicate that never holds, so work queued while the
    // window opened runs before timing starts; the timed loop never turns the run loop.
    NSRunLoop::mainRunLoop().runUntil([] { return false; }, std::chrono::milliseconds(200));
    for (auto _ : state) window->display();
    window->close();
}
BENCHMARK(BM_GalleryRedrawThroughTheUILayer)->Unit(benchmark::kMillisecond);

// ---- the same primitives, drawn directly ----

struct RGB {
    double r, g, b;
};

// Owns the font map, the context and the badge surface and releases them in its destructor, which
// is why copying is deleted: a copy would release them twice.
struct DirectScene {
    PangoFontMap* fonts = nullptr;
    PangoContext* context = nullptr;
    cairo_surface_t* badge = nullptr;

    DirectScene() {
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(ZR_GALLERY_BUNDLE "/Contents/Resources/Fonts"));
        fonts = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        // The font map is given the config that includes the bundle's font folder, so families
        // such as "Poppins" resolve; the local config reference is dropped right after.
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts), config);
        FcConfigDestroy(config);
        context = pango_font_map_create_context(fonts);
        // On a missing file cairo returns an error surface rather than null, so painting it later
        // draws nothing instead of crashing.
        badge = cairo_image_surface_create_from_png(ZR_GALLERY_BUNDLE "/Contents/Resources/gallery_badge.png");
    }
    ~DirectScene() {
        cairo_surface_destroy(badge);
        g_object_unref(context);
        g_object_unref(fonts);
    }
    DirectScene(const DirectScene&) = delete;
    DirectScene& operator=(const DirectScene&) = delete;
};

// Storyboard rectangles are from the content's bottom-left; cairo's y runs down from the top of
// the window, whose title bar is 28 points high.
double top(double y, double height) { return 28 + (600 - y - height); }

// Builds a closed path of four quarter arcs, clockwise in cairo's y-down space, starting at the
// top-right corner. `new_sub_path` keeps it from joining the current point. `r` should not exceed
// half of `w` or `h`.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
    cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
    cairo_close_path(cr);
}

// Makes a fresh layout and font description on every call and frees both before returning, so
// per-label setup cost is part of the direct measurement. Size is absolute in pango units: 13
// points becomes 13 × `PANGO_SCALE`. The caller keeps ownership of `attributes`.
void text(cairo_t* cr, PangoContext* context, double x, double y, double width, const char* string,
          const char* family, int weight, double size, RGB colour, PangoAttrList* attributes = nullptr,
          bool centred = false) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_weight(font, static_cast<PangoWeight>(weight));
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (centred) pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, string, -1);
    if (attributes) pango_layout_set_attributes(layout, attributes);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

PangoAttrList* attributedRuns() {
    // "Attributed runs: red, underlined, highlighted and plain." in bytes: [0,16) bold, red at
    // 17, underlined at 22, highlighted at 34.
    PangoAttrList* list = pango_attr_list_new();
    const auto add = [list](PangoAttribute* attribute, unsigned start, unsigned end) {
        attribute->start_index = start;
        attribute->end_index = end;
        pango_attr_list_insert(list, attribute);
    };
    add(pango_attr_weight_new(PANGO_WEIGHT_SEMIBOLD), 0, 16);
    // End indices are exclusive byte offsets: 17–20 covers "red", 22–32 covers "underlined" and
    // 34–45 covers "highlighted". The caller unrefs the returned list.
    add(pango_attr_foreground_new(65535, 14906, 12336), 17, 20);
    add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), 22, 32);
    add(pango_attr_background_new(65535, 58982, 26214), 34, 45);
    return list;
}

// Draws a 150 × 32 storyboard button. The border is offset by 0.5 and shrunk to 149 × 31 so the
// 1-point stroke falls on pixel centres inside the box. For example, y = 330 gives `top` = 28 +
// (600 − 330 − 32) = 266, so the outline starts at 266.5. The title is centred over the full 150
// width, 8 points down.
void button(cairo_t* cr, PangoContext* context, double x, double y, const char* title, bool bordered) {
    if (bordered) {
        roundedRect(cr, x + 0.5, top(y, 32) + 0.5, 149, 31, 5);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    text(cr, context, x, top(y, 32) + 8, 150, title, "sans-serif", 400, 13, {0, 0, 0}, nullptr, true);
}

void drawDirectly(cairo_t* cr, DirectScene& scene) {
    PangoContext* context = scene.context;
    // Must run before any layout is made, so the shared context matches this cairo context's
    // transform and font options.
    pango_cairo_update_context(cr, context);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.91, 0.91, 0.91);
    cairo_rectangle(cr, 0, 0, kWidth, 28);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.78, 0.78, 0.78);
    cairo_rectangle(cr, 0, 27, kWidth, 1);
    cairo_fill(cr);
    // The close, minimize and zoom buttons (a darker rim under each colour) and the title.
    const RGB buttonColours[] = {{0.99, 0.37, 0.34}, {0.99, 0.74, 0.18}, {0.16, 0.78, 0.25}};
    // Places the three discs at x = 16, 36 and 56 on y = 14. A translucent black disc of radius 6
    // sits under the coloured disc of radius 5.5, leaving a half-point dark rim.
    for (int i = 0; i < 3; ++i) {
        const double cx = 16 + i * 20.0;
        cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
        cairo_arc(cr, cx, 14, 6, 0, 2 * G_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, buttonColours[i].r, buttonColours[i].g, buttonColours[i].b);
        cairo_arc(cr, cx, 14, 5.5, 0, 2 * G_PI);
        cairo_fill(cr);
    }
    text(cr, scene.context, 0, 6, kWidth, "UI Gallery", "sans-serif", 400, 13, {0, 0, 0}, nullptr, true);

    const RGB black{0, 0, 0}, dark{0.2, 0.2, 0.2}, grey{0.4, 0.4, 0.4}, secondary{0.5, 0.5, 0.5};
    // `top(532, 44)` = 28 + (600 − 532 − 44) = 52, so the heading's top is 52 points below the
    // window's top edge.
    text(cr, context, 40, top(532, 44), 820, "UI Gallery", "Poppins", 600, 28, black);
    text(cr, context, 40, top(494, 26), 820, "Poppins-Medium 16: the quick brown fox", "Poppins", 500, 16, dark);
    text(cr, context, 40, top(464, 24), 820, "Poppins-Regular 14: jumps over the lazy dog", "Poppins", 400, 14, grey);
    text(cr, context, 40, top(436, 22), 820, "The system font, 13 points: 0123456789", "sans-serif", 400, 13, black);
    PangoAttrList* runs = attributedRuns();
    text(cr, context, 40, top(396, 28), 820, "Attributed runs: red, underlined, highlighted and plain.", "Poppins", 400,
         16, black, runs);
    pango_attr_list_unref(runs);

    button(cr, context, 40, 330, "Bordered", true);
    button(cr, context, 206, 330, "Borderless", false);
    button(cr, context, 372, 330, "Show sheet", true);
    text(cr, context, 540, top(336, 20), 320, "Click a button", "Poppins", 400, 13, secondary);

    // All four boxes in this row share `top(130, 140)` = 358; the badge is inset 22 points into
    // the box at x = 40.
    cairo_set_source_surface(cr, scene.badge, 40 + 22, top(130, 140) + 22);
    cairo_paint(cr);

    roundedRect(cr, 210, top(130, 140), 180, 140, 16);
    cairo_set_source_rgb(cr, 59 / 255.0, 186 / 255.0, 84 / 255.0);
    cairo_fill(cr);
    // Inset by 1.5 with radius 14.5, the 3-point stroke has its outer edge on the filled shape's
    // edge, so it stays inside the 180 × 140 box.
    roundedRect(cr, 211.5, top(130, 140) + 1.5, 177, 137, 14.5);
    cairo_set_source_rgb(cr, 0, 140 / 255.0, 28 / 255.0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 245 / 255.0, 245 / 255.0, 245 / 255.0);
    cairo_rectangle(cr, 420, top(130, 140), 180, 140);
    cairo_fill(cr);
    // Three bars at 90 %, 65 % and 40 % of 156 points, spaced 32 points apart, with alpha 1, 0.75
    // and 0.5.
    const double widths[] = {0.9, 0.65, 0.4};
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 432, top(130, 140) + 12 + i * 32, 156 * widths[i], 20, 4);
        cairo_set_source_rgba(cr, 59 / 255.0, 186 / 255.0, 84 / 255.0, 1.0 - 0.25 * i);
        cairo_fill(cr);
    }

    // Inset by 1 so the 2-point border stays inside the 230 × 140 area starting at x = 630.
    roundedRect(cr, 631, top(130, 140) + 1, 228, 138, 8);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 28 / 255.0, 170 / 255.0, 56 / 255.0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    text(cr, context, 647, top(130, 140) + 60, 200, "Point here for the hand cursor", "Poppins", 500, 14, black);

    button(cr, context, 710, 46, "Motion and layout", true);
    text(cr, context, 40, top(40, 44), 640, "Drag the window by its title bar or background. Ctrl+Q quits.", "Poppins",
         400, 13, secondary);
}

// The scene, surface and cairo context are created once and reused. Each pass repaints the whole
// background first, so nothing from the previous frame shows through.
void BM_GalleryRedrawWithCairoAndPango(benchmark::State& state) {
    DirectScene scene;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        drawDirectly(cr, scene);
        // Flushes so every drawing operation has reached the pixel data before that data is handed
        // to `DoNotOptimize`.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_GalleryRedrawWithCairoAndPango)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The redraw is measured without a display: frames go to the headless backend.
    setenv("ZR_BACKEND", "headless", 1);
    benchmark::Initialize(&argc, argv);
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Prints each benchmark's best time under the given key, then `ratio=` UI layer over direct.
    reporter.printRatio("BM_GalleryRedrawThroughTheUILayer", "ui_layer_ms", "BM_GalleryRedrawWithCairoAndPango",
                        "direct_ms");
    return 0;
}
