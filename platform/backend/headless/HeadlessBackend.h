#pragma once

// The backend of tests and screenshots: windows live in memory, each keeping the last frame it
// was shown with; input is injected and handed to the application on the next turn of the main
// run loop, through the same path as a real window system's events. A mouse down on an area the
// application calls draggable starts a window drag that the backend runs itself, as a real host
// does: the following drags move the window and the up ends the drag.
//
// One screen, configurable; by default 1440 × 900 points with a 25-point bar at the top and
// scale 1.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/dispatch/WakeSignal.h"

struct HeadlessWindow {
    BackendWindowSpec spec;
    CGRect frame;  // host coordinates
    bool visible = false;
    // Minimized until the window is focused again.
    bool minimized = false;
    std::string title;
    int presentCount = 0;
    // The last presented frame.
    std::vector<std::uint32_t> pixels;  // ARGB premultiplied, row after row
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1;
};

class PLATFORM_API HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    void setScreens(std::vector<BackendScreen> screens);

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

    // ---- injected input, addressed by host window (an NSWindow's windowNumber); points are in
    // the window's base coordinates (bottom-left, y up) ----
    void injectMouseDown(BackendWindowId window, CGPoint point, int clickCount = 1, std::uint64_t modifiers = 0);
    void injectMouseUp(BackendWindowId window, CGPoint point, int clickCount = 1, std::uint64_t modifiers = 0);
    void injectRightMouseDown(BackendWindowId window, CGPoint point);
    void injectRightMouseUp(BackendWindowId window, CGPoint point);
    // Motion with the left button held.
    void injectMouseDragged(BackendWindowId window, CGPoint point);
    // Motion with no button held.
    void injectMouseMoved(BackendWindowId window, CGPoint point);
    void injectScroll(BackendWindowId window, CGPoint point, double deltaX, double deltaY);
    void injectKeyDown(BackendWindowId window, const std::string& characters, std::uint16_t keyCode,
                       std::uint64_t modifiers = 0);
    void injectKeyUp(BackendWindowId window, const std::string& characters, std::uint16_t keyCode,
                     std::uint64_t modifiers = 0);
    void injectCloseRequest(BackendWindowId window);
    // A host event as is, for what the helpers above do not cover.
    void inject(HostEvent event);

    // ---- what the tests look at ----
    // Nil for a window the backend does not have.
    const HeadlessWindow* window(BackendWindowId id) const;
    std::vector<BackendWindowId> windowIds() const;
    const std::vector<BackendWindowId>& stackingOrder() const { return order_; }
    BackendWindowId focusedWindow() const { return focused_; }
    BackendCursor cursor() const { return cursor_; }
    // Each window drag the backend ran: the window and its frame before and after.
    struct Drag {
        BackendWindowId window;
        CGRect from;
        CGRect to;
    };
    const std::vector<Drag>& drags() const { return drags_; }
    // The pixel at device pixel (x, y) from the top-left of the last frame (ARGB premultiplied);
    // 0 outside it.
    std::uint32_t pixel(BackendWindowId window, int x, int y) const;

private:
    // An injected event and where it happened on the screen (host coordinates), which a window
    // drag needs: the window moves under the mouse.
    struct Injected {
        HostEvent event;
        CGPoint screenLocation;
    };
    Injected mouseEvent(HostEventKind kind, BackendWindowId window, CGPoint basePoint);
    void injectKey(HostEventKind kind, BackendWindowId window, const std::string& characters, std::uint16_t keyCode,
                   std::uint64_t modifiers);
    void enqueue(Injected injected);
    HeadlessWindow& existing(BackendWindowId id, const char* operation);
    const HeadlessWindow& shown(BackendWindowId window, const char* operation) const;
    // Runs the window drag the event starts, continues or ends; answers whether it took the event.
    bool routeThroughDrag(const Injected& injected);

    std::vector<BackendScreen> screens_;
    std::map<BackendWindowId, HeadlessWindow> windows_;
    std::vector<BackendWindowId> order_;
    BackendWindowId focused_ = 0;
    BackendCursor cursor_ = BackendCursor::arrow;
    unsigned pressedButtons_ = 0;

    struct ActiveDrag {
        BackendWindowId window;
        CGPoint grab;  // where the mouse went down, host screen coordinates
        CGRect from;
    };
    std::optional<ActiveDrag> drag_;
    std::vector<Drag> drags_;

    std::mutex mutex_;
    std::deque<Injected> pending_;
    WakeSignal signal_;
};
