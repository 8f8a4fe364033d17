#pragma once

// One host window of the SDL backend, for code inside libplatform only: an SDL window without
// decorations (the UI draws its own title bar), a renderer and the texture of the last frame.
// A window that is not opaque (a tooltip's bubble) has the shape of what it draws on X11 hosts:
// every frame's transparent pixels are cut out of it with the X shape extension, so what lies
// beneath shows through. (Elsewhere it shows whole.)
// The texture is kept so the window can be painted again whenever the host has lost its pixels
// (an expose), without asking the UI to draw.
//
// Sizes: the UI speaks points; SDL windows are placed in SDL's units, which are `unitsPerPoint`
// (the device scale the user asked for on hosts where SDL has none, else 1) per point; the
// renderer's output may have more pixels than units (HiDPI hosts that SDL scales itself).

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/graphics/CGImage.h"

class SdlWindow {
public:
    // Answers whether a mouse down at the point (points from the window's top-left) drags it.
    using DragTest = std::function<bool(CGPoint)>;

    // Throws std::runtime_error naming what SDL could not make.
    SdlWindow(const BackendWindowSpec& spec, double unitsPerPoint, DragTest dragTest);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Uint32 sdlWindowId() const { return SDL_GetWindowID(window_); }
    SDL_Window* sdlWindow() const { return window_; }

    void setFrame(CGRect frame);
    // Where the host has the window now, in points.
    CGRect frame() const;
    void setVisible(bool visible);
    void setTitle(const std::string& title);
    void raise();

    // Device pixels per point of the renderer's output.
    double pixelsPerPoint() const { return pixelsPerPoint_; }
    void present(const BackendPixels& pixels);
    // Shows the last presented frame again; nothing before the first.
    void repaint();
    // The pixels the renderer shows now, read back from it; nil before the first frame.
    Ref<CGImage> readBack();
    int presentCount() const { return presentCount_; }

private:
    static SDL_HitTestResult hitTest(SDL_Window* window, const SDL_Point* area, void* data);
    void copyFrameToOutput();
    // Cuts the frame's transparent pixels out of the X11 window; only when they changed.
    void shapeByAlpha(const BackendPixels& pixels);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    double unitsPerPoint_ = 1;
    double pixelsPerPoint_ = 1;
    DragTest dragTest_;
    int presentCount_ = 0;
    bool shaped_ = false;
    // The host scales the window (the accelerated renderer draws in device pixels).
    bool hostScales_ = false;
    // The last shape: per window unit, whether it is shown, row after row.
    std::vector<bool> shape_;
};
