#include "platform/ui/SheetCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/foundation/NSProcessInfo.h"
#include "platform/graphics/detail/CairoContext.h"
#include "platform/ui/NSWindow.h"
#include "platform/ui/WindowRenderer.h"

namespace {

// One pass of a box blur of radius r along rows (or columns) of an 8-bit plane, in place.
void boxBlur(std::uint8_t* data, int width, int height, int stride, int r, bool alongRows) {
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : stride;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        std::uint8_t* start = alongRows ? data + l * stride : data + l;
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = start[i * step];
        int sum = 0;
        // The window of 2r + 1 values around i; outside the line counts as transparent.
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < length) ? line[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            start[i * step] = static_cast<std::uint8_t>(sum / (2 * r + 1));
            const int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
            if (in < length) sum += line[static_cast<std::size_t>(in)];
        }
    }
}

// The sheet's coverage, spread by `radius` pixels on every side and blurred (three box passes
// each way come close to a gaussian).
cairo_surface_t* shadowMask(cairo_surface_t* sheet, int radius) {
    const int width = cairo_image_surface_get_width(sheet) + 2 * radius;
    const int height = cairo_image_surface_get_height(sheet) + 2 * radius;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(mask);
    cairo_set_source_surface(cr, sheet, radius, radius);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    std::uint8_t* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const int pass = std::max(1, radius / 3);
    for (int i = 0; i < 3; ++i) {
        boxBlur(data, width, height, stride, pass, true);
        boxBlur(data, width, height, stride, pass, false);
    }
    cairo_surface_mark_dirty(mask);
    return mask;
}

// Systems from 10.16 on show every sheet on a panel of their own with round corners; before, a
// sheet shows just what it draws.
bool sheetsHavePanels() { return NSProcessInfo::processInfo()->isOperatingSystemAtLeastVersion({10, 16, 0}); }

// The sheet as drawn, on its panel and clipped to the panel's round corners: a new surface.
cairo_surface_t* onPanel(cairo_surface_t* sheet, CGFloat scale) {
    const int width = cairo_image_surface_get_width(sheet), height = cairo_image_surface_get_height(sheet);
    cairo_surface_t* panel = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(panel);
    const double r = std::min({SheetCompositor::panelRadius * scale, width / 2.0, height / 2.0});
    cairo_new_sub_path(cr);
    cairo_arc(cr, width - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, width - r, height - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, height - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_clip(cr);
    const double grey = SheetCompositor::panelWhite;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_paint(cr);
    cairo_set_source_surface(cr, sheet, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(panel);
    return panel;
}

}  // namespace

void SheetCompositor::drawSheets(NSWindow* window, CGContext* bitmap, CGFloat scale, bool& animating) {
    std::vector<Ref<NSWindow>> shown;
    for (const auto& sheet : window->sheets()) {
        if (sheet->isVisible()) shown.push_back(sheet);
    }
    if (shown.empty()) return;
    cairo_t* cr = graphics::cairoOf(bitmap);
    cairo_save(cr);
    // Device pixels from the frame's top-left corner.
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0, 0, 0, veilAlpha);
    cairo_paint(cr);

    const NSRect frame = window->frame();
    const bool panels = sheetsHavePanels();
    for (const auto& sheet : shown) {
        sheet->layoutIfNeeded();
        bool sheetAnimating = false;
        Ref<CGContext> drawn = WindowRenderer::render(sheet, scale, &sheetAnimating);
        animating = animating || sheetAnimating;
        if (!drawn) continue;
        cairo_surface_t* drawnSurface = cairo_get_target(graphics::cairoOf(drawn));
        cairo_surface_flush(drawnSurface);
        cairo_surface_t* surface = panels ? onPanel(drawnSurface, scale) : cairo_surface_reference(drawnSurface);
        const NSRect place = sheet->frame();
        const double x = std::round((place.origin.x - frame.origin.x) * scale);
        const double y = std::round((CGRectGetMaxY(frame) - CGRectGetMaxY(place)) * scale);

        const int radius = static_cast<int>(std::ceil(shadowBlur * scale));
        cairo_surface_t* mask = shadowMask(surface, radius);
        cairo_set_source_rgba(cr, 0, 0, 0, shadowAlpha);
        cairo_mask_surface(cr, mask, x - radius, y - radius + std::round(shadowOffsetY * scale));
        cairo_surface_destroy(mask);

        cairo_set_source_surface(cr, surface, x, y);
        cairo_paint(cr);
        cairo_surface_destroy(surface);
    }
    cairo_restore(cr);
}
