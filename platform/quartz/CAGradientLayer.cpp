/*
 * Draws the gradient with cairo as a linear pattern, clipped to the bounds. Each setter calls
 * didChange, so the layer and its ancestors hear of every change.
 */
#include "platform/quartz/CAGradientLayer.h"

#include <cairo.h>

#include "platform/graphics/detail/CairoContext.h"

OBJC_CLASS_IMPLEMENTATION(CAGradientLayer);

CAGradientLayer::CAGradientLayer() {
    _startPoint = CGPointMake(0.5, 0);
    _endPoint = CGPointMake(0.5, 1);
}

void CAGradientLayer::setColorsImpl(const std::vector<Ref<CGColor>>& colors) {
    _colors = colors;
    didChange();
}

void CAGradientLayer::setLocationsImpl(const std::vector<double>& locations) {
    _locations = locations;
    didChange();
}

void CAGradientLayer::setStartPointImpl(const CGPoint& point) {
    _startPoint = point;
    didChange();
}

void CAGradientLayer::setEndPointImpl(const CGPoint& point) {
    _endPoint = point;
    didChange();
}

void CAGradientLayer::drawInContextImpl(CGContext* c) {
    // A missing first colour also draws nothing, because the first colour stands in for null
    // entries below.
    if (_colors.empty() || !_colors.front()) return;
    const CGRect b = bounds();
    auto* cr = graphics::cairoOf(c);
    // Equal points would make a pattern of no length, so the bounds are filled with the first
    // colour instead.
    if (_startPoint == _endPoint) {
        CGContextSetFillColorWithColor(c, _colors.front());
        CGContextFillRect(c, b);
        return;
    }
    // Maps a unit point into the bounds: bounds (0, 0, 200, 100) and (0.5, 1) give (100, 100).
    auto inBounds = [&b](CGPoint unit) {
        return CGPointMake(b.origin.x + unit.x * b.size.width, b.origin.y + unit.y * b.size.height);
    };
    const CGPoint start = inBounds(_startPoint), end = inBounds(_endPoint);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    // Locations are used only when there is one per colour. Otherwise the stops are evenly spaced:
    // three colours give 0, 0.5 and 1, and a single colour sits at 0.
    const bool located = _locations.size() == _colors.size();
    const std::size_t count = _colors.size();
    for (std::size_t i = 0; i < count; ++i) {
        const CGColor* color = _colors[i] ? _colors[i].get() : _colors.front().get();
        const double offset = located ? _locations[i] : count == 1 ? 0 : static_cast<double>(i) / static_cast<double>(count - 1);
        cairo_pattern_add_color_stop_rgba(gradient, offset, color->red(), color->green(), color->blue(), color->alpha());
    }
    // PAD carries the end colours past both points.
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
    // Save and restore keep the path and source changes local to this draw.
    cairo_save(cr);
    cairo_rectangle(cr, b.origin.x, b.origin.y, b.size.width, b.size.height);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(gradient);
}
