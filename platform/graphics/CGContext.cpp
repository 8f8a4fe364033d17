/*
 * Implements the drawing context on cairo. Each CGContext owns a State holding a cairo_t, its
 * backing scale, and the colours, alpha and blend mode that cairo does not keep, plus a stack of
 * those for save and restore. The C-style functions reach the state through CGContextAccess, do
 * nothing or answer a default for a nil context, and turn their arguments into cairo calls. Path
 * pieces are built as CGPath elements and replayed, so shapes match CGPath exactly. Filling,
 * stroking and clipping consume the current path, while the rectangle, ellipse and image helpers
 * draw on a fresh path and put the caller's path back.
 */
#include "platform/graphics/CGContext.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/graphics/detail/CairoContext.h"
#include "platform/graphics/detail/CairoImage.h"

OBJC_CLASS_IMPLEMENTATION(CGContext);

namespace {

// Straight, not premultiplied, components as copied from a CGColor; alpha defaults to opaque.
struct RGBA {
    CGFloat red = 0, green = 0, blue = 0, alpha = 1;
};

// The part of the graphics state cairo does not keep: the transform, clip, line width, cap and
// join live in cairo's own state and are saved with it.
struct GraphicsState {
    // Kept apart from cairo's single source: setSource loads the fill or the stroke colour just
    // before each draw.
    RGBA fill;
    RGBA stroke;
    // Multiplies the colour's alpha in setSource and the image's alpha in CGContextDrawImage.
    CGFloat alpha = 1;
    CGBlendMode blendMode = kCGBlendModeNormal;
};

cairo_operator_t operatorFor(CGBlendMode mode) {
    switch (mode) {
        case kCGBlendModeNormal: return CAIRO_OPERATOR_OVER;
        case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
        case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
        case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
        case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
        case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
        case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
        case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
        case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
        case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
        case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
        case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
        case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
        case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
        case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
        case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
        // Shares cairo's multiply operator with kCGBlendModeMultiply, so the two draw alike.
        case kCGBlendModePlusDarker: return CAIRO_OPERATOR_MULTIPLY;
        case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer; it draws
    // as the normal mode.
    return CAIRO_OPERATOR_OVER;
}

}  // namespace

// One per context, owned through a unique_ptr, so it lives exactly as long as its CGContext.
struct CGContext::State {
    cairo_t* cr = nullptr;
    CGFloat scale = 1;
    GraphicsState graphics;
    // One entry for each CGContextSaveGState that has not yet been restored. It is pushed together
    // with each cairo_save, so the two stacks stay in step.
    std::vector<GraphicsState> saved;

    // The state owns one cairo reference: the one from cairo_create in bitmapContext, or the one
    // taken by cairo_reference in contextOverCairo.
    ~State() {
        if (cr) cairo_destroy(cr);
    }
};

// Gives the drawing functions the context's state.
struct CGContextAccess {
    using State = CGContext::State;
    static CGContext::State* state(CGContext* c) { return c ? c->state_.get() : nullptr; }
    // The caller hands over a cairo reference that it owns; the new state releases it on
    // destruction.
    static Ref<CGContext> make(cairo_t* cr, CGFloat scale) {
        auto state = std::make_unique<CGContext::State>();
        state->cr = cr;
        state->scale = scale;
        return Ref<CGContext>(new CGContext(std::move(state)), adoptRef);
    }
};

namespace {

using State = CGContextAccess::State;

State* stateOf(CGContext* c) { return CGContextAccess::state(c); }

// Only an image surface counts as a bitmap. Over any other target, pixelsWide and pixelsHigh
// answer 0, pixelAt throws, writePNG fails and CGBitmapContextCreateImage answers nil.
cairo_surface_t* bitmapOf(const State& s) {
    cairo_surface_t* target = cairo_get_target(s.cr);
    return cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE ? target : nullptr;
}

void setSource(State& s, const RGBA& color) {
    // The source alpha is the colour's alpha times the context alpha: a colour alpha of 0.5 under
    // a context alpha of 0.4 draws at 0.2.
    cairo_set_source_rgba(s.cr, color.red, color.green, color.blue, color.alpha * s.graphics.alpha);
    // The operator is set on every draw because each draw restores cairo's state afterwards.
    cairo_set_operator(s.cr, operatorFor(s.graphics.blendMode));
}

// Whether cairo's fill with this operator leaves the destination outside the shape alone. The
// four that do not would clear the rest of the clip.
bool boundedByShape(cairo_operator_t op) {
    // kCGBlendModeSourceOut maps to OUT, for example, and so takes the clip-and-paint branch
    // below.
    return op != CAIRO_OPERATOR_IN && op != CAIRO_OPERATOR_OUT && op != CAIRO_OPERATOR_DEST_IN &&
           op != CAIRO_OPERATOR_DEST_ATOP;
}

// Paints the fill colour inside the current path and consumes it; every blend mode stays inside
// the shape. Filling is much faster than clipping to a shape and painting, so clipping is kept
// for the operators that need it.
void fillCurrentPath(State& s, cairo_fill_rule_t rule) {
    // Saving and restoring keeps the fill rule, source, operator and any temporary clip from
    // leaking into later drawing. The path is not part of cairo's saved state, so it stays
    // consumed.
    cairo_save(s.cr);
    cairo_set_fill_rule(s.cr, rule);
    setSource(s, s.graphics.fill);
    if (boundedByShape(cairo_get_operator(s.cr))) {
        cairo_fill(s.cr);
    } else {
        // Clipping to the shape first limits the unbounded operator to the shape; the area outside
        // is left untouched.
        cairo_clip(s.cr);
        cairo_paint(s.cr);
    }
    cairo_restore(s.cr);
}

// There is no save or restore here, because the clip must outlast the call; only
// CGContextRestoreGState undoes it. The fill rule left set does no harm, since every fill sets its
// own.
void clipToCurrentPath(State& s, cairo_fill_rule_t rule) {
    cairo_set_fill_rule(s.cr, rule);
    cairo_clip(s.cr);
}

// Uses the line width, cap and join held in cairo's state; the restore puts back only the source
// and operator.
void strokeCurrentPath(State& s) {
    cairo_save(s.cr);
    setSource(s, s.graphics.stroke);
    cairo_stroke(s.cr);
    cairo_restore(s.cr);
}

// Runs draw on a fresh path and then puts the current path back as it was.
template <class Draw>
void keepingPath(State& s, Draw draw) {
    // The path is copied and put back in user coordinates, so `draw` must leave the transform as
    // it found it.
    cairo_path_t* kept = cairo_copy_path(s.cr);
    cairo_new_path(s.cr);
    draw();
    // Drops whatever `draw` left behind, so the kept path is restored alone.
    cairo_new_path(s.cr);
    cairo_append_path(s.cr, kept);
    // cairo_append_path copies the elements, so the copy can be freed right away.
    cairo_path_destroy(kept);
}

// Replays path elements into cairo, which maps them through its current transform.
void appendElements(cairo_t* cr, const std::vector<CGPath::Element>& elements, std::size_t first) {
    // `first` lets addPiece skip the move it inserted itself.
    for (std::size_t i = first; i < elements.size(); ++i) {
        const auto& p = elements[i].points;
        switch (elements[i].type) {
            case kCGPathElementMoveToPoint: cairo_move_to(cr, p[0].x, p[0].y); break;
            case kCGPathElementAddLineToPoint: cairo_line_to(cr, p[0].x, p[0].y); break;
            case kCGPathElementAddQuadCurveToPoint: {
                // The cubic through the same points: controls 2/3 of the way to the quadratic's.
                double x0 = 0, y0 = 0;
                // Example: from (0,0), with control (3,3), to (6,0), the cubic's controls are
                // (2,2) and (4,2).
                cairo_get_current_point(cr, &x0, &y0);
                cairo_curve_to(cr, x0 + 2.0 / 3 * (p[0].x - x0), y0 + 2.0 / 3 * (p[0].y - y0),
                               p[1].x + 2.0 / 3 * (p[0].x - p[1].x), p[1].y + 2.0 / 3 * (p[0].y - p[1].y), p[1].x,
                               p[1].y);
                break;
            }
            case kCGPathElementAddCurveToPoint:
                cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                break;
            case kCGPathElementCloseSubpath: cairo_close_path(cr); break;
        }
    }
}

// Builds a piece of path with the path functions, from the context's current point, and adds
// it to the current path; arcs and shapes therefore come out exactly as in a CGPath.
template <class Build>
void addPiece(CGContext* c, Build build) {
    State* s = stateOf(c);
    if (!s) return;
    auto piece = CGPathCreateMutable();
    // Starting the piece at cairo's current point gives the path functions a point to continue
    // from, such as the start of a line or the join of an arc.
    bool continues = cairo_has_current_point(s->cr);
    if (continues) {
        double x = 0, y = 0;
        cairo_get_current_point(s->cr, &x, &y);
        piece->moveToPoint({x, y});
    }
    build(piece.get());
    // Skipping that first move keeps the subpath being extended open. After MoveToPoint(1,1),
    // AddLineToPoint(5,1) builds [move (1,1), line (5,1)], and only the line reaches cairo.
    appendElements(s->cr, piece->elements(), continues ? 1 : 0);
}

// Runs draw on a path of just the rectangle and then puts the current path back.
template <class Draw>
void withRectanglePath(CGContext* c, CGRect r, Draw draw) {
    State* s = stateOf(c);
    if (!s) return;
    keepingPath(*s, [&] {
        // The rectangle is given in user space, so it goes through the current transform.
        cairo_rectangle(s->cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        draw(*s);
    });
}

// The colour must not be nil; both colour setters check before calling.
RGBA rgbaOf(const CGColor* color) { return {color->red(), color->green(), color->blue(), color->alpha()}; }

}  // namespace

namespace graphics {

Ref<CGContext> contextOverCairo(cairo_t* cr, CGFloat scale) {
    // Takes a reference of its own, so the caller still owns, and must release, the one it passed.
    return CGContextAccess::make(cairo_reference(cr), scale);
}

}  // namespace graphics

CGContext::CGContext(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is complete, because the unique_ptr needs State's full type to delete
// it.
CGContext::~CGContext() = default;

Ref<CGContext> CGContext::bitmapContext(int widthPixels, int heightPixels, CGFloat scale) {
    // Written as !(scale > 0) so that a NaN scale is refused along with zero and negative ones.
    if (widthPixels < 1 || heightPixels < 1 || !(scale > 0)) {
        throw std::invalid_argument("CGContext::bitmapContext: bad size " + std::to_string(widthPixels) + " x " +
                                    std::to_string(heightPixels) + " at scale " + std::to_string(scale));
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPixels, heightPixels);
    // cairo_create takes its own reference to the surface, so dropping the creator's reference
    // next leaves the context as the sole owner.
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context holds it
    // The unflipped points space: origin at the bottom left of the bitmap, y up.
    cairo_translate(cr, 0, heightPixels);
    // Example: at scale 2 on a 200-pixel-high bitmap, point (10,0) maps to pixel (20,200), the
    // bottom edge, and (10,100) maps to (20,0), the top.
    cairo_scale(cr, scale, -scale);
    return CGContextAccess::make(cr, scale);
}

// The cairo_t stays owned by the context; callers must not destroy it.
void* CGContext::cairoContext() const { return state_->cr; }

CGFloat CGContext::scale() const { return state_->scale; }

int CGContext::pixelsWide() const {
    cairo_surface_t* bitmap = bitmapOf(*state_);
    return bitmap ? cairo_image_surface_get_width(bitmap) : 0;
}

int CGContext::pixelsHigh() const {
    cairo_surface_t* bitmap = bitmapOf(*state_);
    return bitmap ? cairo_image_surface_get_height(bitmap) : 0;
}

// `row` counts from the top of the bitmap's memory. Because of the flip, that top row is the
// highest y in points.
CGPixelRGBA CGContext::pixelAt(int x, int row) const {
    cairo_surface_t* bitmap = bitmapOf(*state_);
    if (!bitmap || x < 0 || row < 0 || x >= pixelsWide() || row >= pixelsHigh()) {
        throw std::out_of_range("CGContext::pixelAt(" + std::to_string(x) + ", " + std::to_string(row) +
                                ") outside the " + std::to_string(pixelsWide()) + " x " + std::to_string(pixelsHigh()) +
                                " bitmap");
    }
    // Flushing makes cairo finish pending drawing into memory before the bytes are read.
    cairo_surface_flush(bitmap);
    // Rows are stride bytes apart, which may be more than width × 4 when cairo pads them.
    const unsigned char* line = cairo_image_surface_get_data(bitmap) + row * cairo_image_surface_get_stride(bitmap);
    return CGPixelRGBA::fromPremultipliedARGB(reinterpret_cast<const std::uint32_t*>(line)[x]);
}

bool CGContext::writePNG(const std::string& path, std::string* error) const {
    cairo_surface_t* bitmap = bitmapOf(*state_);
    // Starting from a mismatch status makes a non-bitmap context report cairo's
    // surface-type-mismatch text.
    cairo_status_t status = CAIRO_STATUS_SURFACE_TYPE_MISMATCH;
    if (bitmap) {
        cairo_surface_flush(bitmap);
        status = cairo_surface_write_to_png(bitmap, path.c_str());
    }
    if (status != CAIRO_STATUS_SUCCESS && error) {
        *error = "writing PNG \"" + path + "\": " + cairo_status_to_string(status);
    }
    return status == CAIRO_STATUS_SUCCESS;
}

Ref<CGImage> CGBitmapContextCreateImage(CGContext* context) {
    State* s = stateOf(context);
    // A nil context, or one not backed by a bitmap, gives nil.
    if (!s || !bitmapOf(*s)) return nullptr;
    cairo_surface_flush(bitmapOf(*s));
    return graphics::imageFromSurface(bitmapOf(*s));
}

void CGContextSaveGState(CGContext* c) {
    if (State* s = stateOf(c)) {
        cairo_save(s->cr);
        // Pairs cairo's saved transform, clip and line settings with the colours, alpha and blend
        // mode kept here.
        s->saved.push_back(s->graphics);
    }
}

void CGContextRestoreGState(CGContext* c) {
    State* s = stateOf(c);
    // An unbalanced restore would put cairo into a permanent error state.
    if (!s || s->saved.empty()) return;
    cairo_restore(s->cr);
    // Takes back the colours, alpha and blend mode pushed by the matching save.
    s->graphics = s->saved.back();
    s->saved.pop_back();
}

void CGContextTranslateCTM(CGContext* c, CGFloat tx, CGFloat ty) {
    // Like the other transform changes, this applies to points given afterwards, before the
    // existing transform.
    if (State* s = stateOf(c)) cairo_translate(s->cr, tx, ty);
}

void CGContextScaleCTM(CGContext* c, CGFloat sx, CGFloat sy) {
    if (State* s = stateOf(c)) cairo_scale(s->cr, sx, sy);
}

void CGContextRotateCTM(CGContext* c, CGFloat angle) {
    if (State* s = stateOf(c)) cairo_rotate(s->cr, angle);
}

void CGContextConcatCTM(CGContext* c, CGAffineTransform t) {
    if (State* s = stateOf(c)) {
        cairo_matrix_t m;
        // The fields pass straight through because cairo's (xx, yx, xy, yy, x0, y0) follows the
        // same point formula as (a, b, c, d, tx, ty).
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(s->cr, &m);
    }
}

CGAffineTransform CGContextGetCTM(CGContext* c) {
    State* s = stateOf(c);
    if (!s) return CGAffineTransformIdentity;
    cairo_matrix_t m;
    cairo_get_matrix(s->cr, &m);
    // The result includes the flip and scale set up by bitmapContext: a fresh 100-pixel-high
    // bitmap at scale 1 answers {1, 0, 0, -1, 0, 100}.
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void CGContextSetFillColorWithColor(CGContext* c, const CGColor* color) {
    // A nil colour leaves the fill unchanged; only the components are kept, not the colour object.
    if (State* s = stateOf(c); s && color) s->graphics.fill = rgbaOf(color);
}

void CGContextSetStrokeColorWithColor(CGContext* c, const CGColor* color) {
    if (State* s = stateOf(c); s && color) s->graphics.stroke = rgbaOf(color);
}

void CGContextSetRGBFillColor(CGContext* c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    // The temporary colour clamps the components, so a red of 2 is stored as 1.
    CGContextSetFillColorWithColor(c, CGColorCreateSRGB(red, green, blue, alpha));
}

void CGContextSetRGBStrokeColor(CGContext* c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    CGContextSetStrokeColorWithColor(c, CGColorCreateSRGB(red, green, blue, alpha));
}

void CGContextSetLineWidth(CGContext* c, CGFloat width) {
    // A negative width is set as 0.
    if (State* s = stateOf(c)) cairo_set_line_width(s->cr, std::max(width, 0.0));
}

void CGContextSetLineCap(CGContext* c, CGLineCap cap) {
    static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    // The table is indexed by the cap's value: 0 butt, 1 round, 2 square; any other value leaves
    // the cap unchanged.
    if (State* s = stateOf(c); s && cap >= 0 && cap < 3) cairo_set_line_cap(s->cr, caps[cap]);
}

void CGContextSetLineJoin(CGContext* c, CGLineJoin join) {
    static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    if (State* s = stateOf(c); s && join >= 0 && join < 3) cairo_set_line_join(s->cr, joins[join]);
}

void CGContextSetAlpha(CGContext* c, CGFloat alpha) {
    // Clamped like colour components; 1.5 becomes 1.
    if (State* s = stateOf(c)) s->graphics.alpha = std::clamp(alpha, 0.0, 1.0);
}

void CGContextSetBlendMode(CGContext* c, CGBlendMode mode) {
    // Only stored here; setSource and CGContextDrawImage apply it at each draw.
    if (State* s = stateOf(c)) s->graphics.blendMode = mode;
}

CGBlendMode CGContextGetBlendMode(CGContext* c) {
    State* s = stateOf(c);
    return s ? s->graphics.blendMode : kCGBlendModeNormal;
}

void CGContextBeginPath(CGContext* c) {
    if (State* s = stateOf(c)) cairo_new_path(s->cr);
}

void CGContextMoveToPoint(CGContext* c, CGFloat x, CGFloat y) {
    // A move needs no piece: it starts a new subpath in cairo directly.
    if (State* s = stateOf(c)) cairo_move_to(s->cr, x, y);
}

void CGContextAddLineToPoint(CGContext* c, CGFloat x, CGFloat y) {
    addPiece(c, [&](CGMutablePath* p) { p->addLineToPoint({x, y}); });
}

void CGContextAddCurveToPoint(CGContext* c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x,
                              CGFloat y) {
    addPiece(c, [&](CGMutablePath* p) { p->addCurveToPoint({cp1x, cp1y}, {cp2x, cp2y}, {x, y}); });
}

void CGContextAddQuadCurveToPoint(CGContext* c, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y) {
    addPiece(c, [&](CGMutablePath* p) { p->addQuadCurveToPoint({cpx, cpy}, {x, y}); });
}

void CGContextAddArc(CGContext* c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                     int clockwise) {
    // The piece begins at the current point, so the arc joins that point exactly as CGPathAddArc
    // would join it in a path.
    addPiece(c, [&](CGMutablePath* p) { CGPathAddArc(p, nullptr, x, y, radius, startAngle, endAngle, clockwise); });
}

void CGContextAddArcToPoint(CGContext* c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius) {
    addPiece(c, [&](CGMutablePath* p) { CGPathAddArcToPoint(p, nullptr, x1, y1, x2, y2, radius); });
}

void CGContextClosePath(CGContext* c) {
    // An empty path is left as it is.
    if (State* s = stateOf(c); s && cairo_has_current_point(s->cr)) cairo_close_path(s->cr);
}

void CGContextAddRect(CGContext* c, CGRect rect) {
    addPiece(c, [&](CGMutablePath* p) { CGPathAddRect(p, nullptr, rect); });
}

void CGContextAddEllipseInRect(CGContext* c, CGRect rect) {
    addPiece(c, [&](CGMutablePath* p) { CGPathAddEllipseInRect(p, nullptr, rect); });
}

void CGContextAddPath(CGContext* c, const CGPath* path) {
    // The whole path is added, including its first move, so it starts subpaths of its own; a nil
    // path is ignored.
    if (State* s = stateOf(c); s && path) appendElements(s->cr, path->elements(), 0);
}

bool CGContextIsPathEmpty(CGContext* c) {
    State* s = stateOf(c);
    // A nil context counts as empty. A path holding only a move does not count as empty, because
    // cairo then has a current point.
    return !s || !cairo_has_current_point(s->cr);
}

CGPoint CGContextGetPathCurrentPoint(CGContext* c) {
    State* s = stateOf(c);
    // The point is answered in user space, through the current transform; an empty path gives
    // CGPointZero.
    if (!s || !cairo_has_current_point(s->cr)) return CGPointZero;
    CGPoint p;
    cairo_get_current_point(s->cr, &p.x, &p.y);
    return p;
}

void CGContextFillPath(CGContext* c) {
    if (State* s = stateOf(c)) fillCurrentPath(*s, CAIRO_FILL_RULE_WINDING);
}

void CGContextEOFillPath(CGContext* c) {
    if (State* s = stateOf(c)) fillCurrentPath(*s, CAIRO_FILL_RULE_EVEN_ODD);
}

void CGContextStrokePath(CGContext* c) {
    if (State* s = stateOf(c)) strokeCurrentPath(*s);
}

void CGContextDrawPath(CGContext* c, CGPathDrawingMode mode) {
    State* s = stateOf(c);
    if (!s) return;
    if (mode == kCGPathStroke) {
        strokeCurrentPath(*s);
        return;
    }
    // The two even-odd modes use that rule; kCGPathFill and kCGPathFillStroke use winding.
    cairo_fill_rule_t rule =
        mode == kCGPathEOFill || mode == kCGPathEOFillStroke ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    if (mode == kCGPathFill || mode == kCGPathEOFill) {
        fillCurrentPath(*s, rule);
        return;
    }
    // Fill and stroke the same path: the fill consumes it, so it is put back for the stroke.
    cairo_path_t* path = cairo_copy_path(s->cr);
    fillCurrentPath(*s, rule);
    // Appending the copied path in user space lays the same outline under the stroke.
    cairo_append_path(s->cr, path);
    cairo_path_destroy(path);
    strokeCurrentPath(*s);
}

void CGContextClip(CGContext* c) {
    if (State* s = stateOf(c)) clipToCurrentPath(*s, CAIRO_FILL_RULE_WINDING);
}

void CGContextEOClip(CGContext* c) {
    if (State* s = stateOf(c)) clipToCurrentPath(*s, CAIRO_FILL_RULE_EVEN_ODD);
}

void CGContextClipToRect(CGContext* c, CGRect rect) {
    // The clip stays in place after the rectangle path is replaced by the caller's path.
    withRectanglePath(c, rect, [](State& s) { clipToCurrentPath(s, CAIRO_FILL_RULE_WINDING); });
}

void CGContextFillRect(CGContext* c, CGRect rect) {
    withRectanglePath(c, rect, [](State& s) { fillCurrentPath(s, CAIRO_FILL_RULE_WINDING); });
}

// strokeCurrentPath already has the signature of a draw callback, so it is passed in directly.
void CGContextStrokeRect(CGContext* c, CGRect rect) { withRectanglePath(c, rect, strokeCurrentPath); }

void CGContextFillEllipseInRect(CGContext* c, CGRect rect) {
    State* s = stateOf(c);
    if (!s) return;
    keepingPath(*s, [&] {
        // The fresh path has no current point, so the piece begins with the ellipse itself.
        CGContextAddEllipseInRect(c, rect);
        fillCurrentPath(*s, CAIRO_FILL_RULE_WINDING);
    });
}

void CGContextClearRect(CGContext* c, CGRect rect) {
    withRectanglePath(c, rect, [](State& s) {
        cairo_save(s.cr);
        cairo_clip(s.cr);
        // CLEAR erases to transparent inside the rectangle and the current clip, whatever the
        // blend mode and colours are; the restore then removes both the extra clip and the
        // operator.
        cairo_set_operator(s.cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(s.cr);
        cairo_restore(s.cr);
    });
}

void CGContextDrawImage(CGContext* c, CGRect rect, const CGImage* image) {
    State* s = stateOf(c);
    // An empty image or rectangle draws nothing and leaves the path untouched.
    if (!s || !image || image->width() == 0 || image->height() == 0 || CGRectIsEmpty(rect)) return;
    keepingPath(*s, [&] {
        cairo_t* cr = s->cr;
        cairo_save(cr);
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        // Clipping to the rectangle keeps the padded edges from spreading past it.
        cairo_clip(cr);
        // The context's alpha belongs to the image, not to the mask: under the copy mode a half
        // transparent image replaces what was there. So a partly transparent image is first
        // painted into a group, which then is the source.
        bool translucent = s->graphics.alpha < 1;
        if (translucent) cairo_push_group(cr);
        // Image row 0 goes to the top of rect: y runs downwards in the image.
        cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
        // Example: a 4 × 2 image in the rectangle (10, 20, 40, 10) is translated to (10, 30) and
        // scaled by (10, −5). Its pixel corner (0,0) lands at (10, 30), the top left, and (4,2)
        // lands at (50, 20).
        cairo_scale(cr, rect.size.width / static_cast<double>(image->width()),
                    -rect.size.height / static_cast<double>(image->height()));
        cairo_surface_t* surface = graphics::surfaceReadingImage(*image);
        cairo_set_source_surface(cr, surface, 0, 0);
        // Padding, not transparency, past the edges, so that a scaled image keeps hard edges.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        if (translucent) {
            // Inside the group, alpha scales the image; popping the group makes it the source,
            // which is then painted at full strength.
            cairo_paint_with_alpha(cr, s->graphics.alpha);
            cairo_pop_group_to_source(cr);
        }
        // The operator is set only after the group is popped, so the blend mode acts once, when
        // the image meets the destination.
        cairo_set_operator(cr, operatorFor(s->graphics.blendMode));
        cairo_paint(cr);
        cairo_restore(cr);
        // The source pattern took its own reference to the surface, so this one can be dropped
        // after the restore.
        cairo_surface_destroy(surface);
    });
}
