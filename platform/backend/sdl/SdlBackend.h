#pragma once

// The backend of real windows, through SDL2 (X11 or Wayland). Each UI window is a borderless SDL
// window showing the frames the UI presents; SDL's input becomes host events.
//
// - Device scale: SDL2 on X11 has none, so the environment variable ZR_SCALE (for example 2)
//   gives it: windows are made ZR_SCALE times larger in pixels and the UI renders at that scale
//   while it keeps working in points. On hosts that scale windows themselves the renderer's
//   output is larger than the window's units, and that ratio multiplies in.
// - Dragging: SDL's hit-test hook asks the application (BackendEventSink::isDraggableArea) on
//   each mouse down; the host's window manager then runs the drag and SDL reports the moves.
// - Waiting: see waitForEvents in the .cpp: SDL's own blocking wait, woken by a posted SDL event.
//
// Making one opens the display: it throws std::runtime_error with the reason when there is none.

#include <atomic>
#include <map>
#include <memory>

#include "platform/backend/Backend.h"
#include "platform/dispatch/WakeSignal.h"
#include "platform/graphics/CGImage.h"

class SdlWindow;
class SdlCursors;

class PLATFORM_API SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    // ---- Backend ----
    std::vector<BackendScreen> screens() override;
    void createWindow(BackendWindowId id, const BackendWindowSpec& spec) override;
    void destroyWindow(BackendWindowId id) override;
    void setWindowFrame(BackendWindowId id, CGRect frame) override;
    void setWindowVisible(BackendWindowId id, bool visible) override;
    void setWindowTitle(BackendWindowId id, const std::string& title) override;
    void setWindowOrder(const std::vector<BackendWindowId>& frontToBack) override;
    void focusWindow(BackendWindowId id) override;
    void minimizeWindow(BackendWindowId id) override;
    void presentWindow(BackendWindowId id, const BackendPixels& pixels) override;
    void setCursor(BackendCursor cursor) override;
    void waitForEvents(std::optional<DispatchClock::RealTime> until) override;
    void wakeUp() override;
    bool dispatchPendingEvents() override;

    // ---- what tools and tests look at ----
    // How many frames the window has shown; 0 for a window the backend does not have.
    int presentCount(BackendWindowId id) const;
    // The pixels the window shows now, read back from its renderer (device pixels, rows top
    // first); nil before its first frame or for a window the backend does not have.
    Ref<CGImage> readBackWindow(BackendWindowId id);
    BackendCursor cursor() const { return cursor_; }

private:
    struct Events;
    SdlWindow& existing(BackendWindowId id, const char* operation);
    // The UI's id of the SDL window with SDL id `sdlId`; 0 when it is none of ours.
    BackendWindowId windowIdForSdl(std::uint32_t sdlId) const;
    void handle(const union SDL_Event& event);
    void handleWindowEvent(BackendWindowId id, const union SDL_Event& event);

    double unitsPerPoint_ = 1;
    double deviceScale_ = 1;
    std::map<BackendWindowId, std::unique_ptr<SdlWindow>> windows_;
    std::map<BackendWindowId, CGRect> framesSet_;
    BackendWindowId front_ = 0;
    std::unique_ptr<SdlCursors> cursors_;
    BackendCursor cursor_ = BackendCursor::arrow;
    std::unique_ptr<Events> events_;
    std::atomic<bool> wakePending_{false};
    WakeSignal windowlessSignal_;
};
