#include "platform/backend/sdl/SdlWindow.h"

#include "platform/backend/sdl/X11WindowShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int toUnits(CGFloat points, double unitsPerPoint) { return static_cast<int>(std::lround(points * unitsPerPoint)); }

std::runtime_error sdlFailure(const std::string& what) {
    return std::runtime_error("SdlWindow: " + what + " failed: " + SDL_GetError());
}

Uint32 windowFlags(const BackendWindowSpec& spec) {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;
    if (spec.role != BackendWindowRole::normal) flags |= SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_UTILITY;
    return flags;
}

}  // namespace

SdlWindow::SdlWindow(const BackendWindowSpec& spec, double unitsPerPoint, DragTest dragTest)
    : unitsPerPoint_(unitsPerPoint), dragTest_(std::move(dragTest)) {
    const CGRect f = spec.frame;
    window_ = SDL_CreateWindow(spec.title.c_str(), toUnits(f.origin.x, unitsPerPoint), toUnits(f.origin.y, unitsPerPoint),
                               std::max(1, toUnits(f.size.width, unitsPerPoint)),
                               std::max(1, toUnits(f.size.height, unitsPerPoint)), windowFlags(spec));
    if (!window_) throw sdlFailure("SDL_CreateWindow of \"" + spec.title + "\"");
    shaped_ = !spec.opaque && X11WindowShape::canShape(window_);

    // Where SDL's output has as many pixels as the window has units (X11), the software renderer
    // draws straight into the window's shared-memory image: no GPU start-up, nothing to wait for.
    // Hosts that scale windows themselves (Wayland, macOS) need the accelerated renderer, the one
    // whose output is in device pixels.
    int unitsWide = 0, unitsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_, &unitsWide, &unitsHigh);
    SDL_GetWindowSizeInPixels(window_, &pixelsWide, &pixelsHigh);
    hostScales_ = pixelsWide != unitsWide || pixelsHigh != unitsHigh;
    renderer_ = SDL_CreateRenderer(window_, -1, hostScales_ ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (!renderer_ && hostScales_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        throw sdlFailure("SDL_CreateRenderer for \"" + spec.title + "\"");
    }
    int outputWide = 0, outputHigh = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWide, &outputHigh);
    pixelsPerPoint_ = unitsPerPoint_ * (unitsWide > 0 ? static_cast<double>(outputWide) / unitsWide : 1.0);
    SDL_SetWindowHitTest(window_, &SdlWindow::hitTest, this);
}

SdlWindow::~SdlWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

SDL_HitTestResult SdlWindow::hitTest(SDL_Window*, const SDL_Point* area, void* data) {
    auto* self = static_cast<SdlWindow*>(data);
    const CGPoint point = CGPointMake(area->x / self->unitsPerPoint_, area->y / self->unitsPerPoint_);
    return self->dragTest_ && self->dragTest_(point) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

void SdlWindow::setFrame(CGRect frame) {
    SDL_SetWindowPosition(window_, toUnits(frame.origin.x, unitsPerPoint_), toUnits(frame.origin.y, unitsPerPoint_));
    int wide = 0, high = 0;
    SDL_GetWindowSize(window_, &wide, &high);
    const int newWide = std::max(1, toUnits(frame.size.width, unitsPerPoint_));
    const int newHigh = std::max(1, toUnits(frame.size.height, unitsPerPoint_));
    if (newWide == wide && newHigh == high) return;
    SDL_SetWindowSize(window_, newWide, newHigh);
    // The software renderer draws into a window image of the size the window had when the host
    // last said so; a size set here must not wait for that answer, so the renderer starts anew.
    if (!hostScales_) {
        SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) throw sdlFailure("SDL_CreateRenderer after resizing");
    }
}

CGRect SdlWindow::frame() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return CGRectMake(x / unitsPerPoint_, y / unitsPerPoint_, w / unitsPerPoint_, h / unitsPerPoint_);
}

void SdlWindow::setVisible(bool visible) {
    if (visible) SDL_ShowWindow(window_);
    else SDL_HideWindow(window_);
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindow::raise() { SDL_RaiseWindow(window_); }

void SdlWindow::present(const BackendPixels& pixels) {
    if (!texture_ || textureWidth_ != pixels.width || textureHeight_ != pixels.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        // ARGB8888 is SDL's name for a native-endian 0xAARRGGBB word: the UI's pixels as they are.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixels.width,
                                     pixels.height);
        if (!texture_) throw sdlFailure("SDL_CreateTexture of " + std::to_string(pixels.width) + " × " +
                                        std::to_string(pixels.height) + " pixels");
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = pixels.width;
        textureHeight_ = pixels.height;
    }
    SDL_UpdateTexture(texture_, nullptr, pixels.argb, pixels.stride);
    if (shaped_) shapeByAlpha(pixels);
    ++presentCount_;
    repaint();
}

void SdlWindow::shapeByAlpha(const BackendPixels& pixels) {
    int unitsWide = 0, unitsHigh = 0;
    SDL_GetWindowSize(window_, &unitsWide, &unitsHigh);
    if (unitsWide < 1 || unitsHigh < 1 || pixels.width < 1 || pixels.height < 1) return;
    // A pixel of the frame for each unit of the window (a frame may have more pixels than units);
    // only opaque ones are kept: a half-clear edge pixel would show over black.
    std::vector<bool> shape(static_cast<std::size_t>(unitsWide) * static_cast<std::size_t>(unitsHigh));
    for (int uy = 0; uy < unitsHigh; ++uy) {
        const int py = std::min(pixels.height - 1, uy * pixels.height / unitsHigh);
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.argb + static_cast<std::ptrdiff_t>(py) * pixels.stride);
        for (int ux = 0; ux < unitsWide; ++ux) {
            const int px = std::min(pixels.width - 1, ux * pixels.width / unitsWide);
            shape[static_cast<std::size_t>(uy) * static_cast<std::size_t>(unitsWide) + static_cast<std::size_t>(ux)] =
                (row[px] >> 24) == 255;
        }
    }
    if (shape == shape_) return;
    X11WindowShape::apply(window_, shape, unitsWide, unitsHigh);
    shape_ = std::move(shape);
}

void SdlWindow::copyFrameToOutput() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void SdlWindow::repaint() {
    if (!texture_) return;
    copyFrameToOutput();
    SDL_RenderPresent(renderer_);
}

// Read before the frame is presented: after a present the back buffer of an accelerated
// renderer holds nothing defined.
Ref<CGImage> SdlWindow::readBack() {
    if (!texture_) return nullptr;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    copyFrameToOutput();
    const int status = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
    SDL_RenderPresent(renderer_);
    if (status != 0) throw sdlFailure("SDL_RenderReadPixels");
    return make<CGImage>(static_cast<std::size_t>(width), static_cast<std::size_t>(height), std::move(argb));
}
