#pragma once

// The one interface between the UI model and a window system. No type of cairo, pango or SDL
// crosses it: windows are numbers, pixels are plain ARGB bytes, geometry is CGGeometry.
//
// Everything here is in the host's terms, as a window system such as SDL2 has them:
// - screen and window rectangles are in points with the origin at the top-left of the first
//   screen, y down; a window's rectangle is its whole outer area (our windows are borderless host
//   windows that draw their own title bar);
// - mouse locations are points from the top-left of the window, y down;
// - presented pixels are device pixels: points × the window's scale.
// The UI side converts to and from its own bottom-left coordinates in one place
// (NSApplication for input, NSScreen for rectangles).
//
// A backend is the main run loop's event source: the loop sleeps in waitForEvents until host
// input, a deadline or a wake-up, then calls dispatchPendingEvents, which hands each host event to
// the sink (the application). All calls come on the main thread except wakeUp.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoopEventSource.h"
#include "platform/foundation/CGGeometry.h"

using BackendWindowId = std::uint64_t;

struct BackendScreen {
    CGRect frame;         // host coordinates
    CGRect visibleFrame;  // the part not taken by the host's own bars
    double scale = 1;     // device pixels per point
};

// Sheets have no host window of their own: the window they are attached to draws them.
enum class BackendWindowRole { normal, child };

struct BackendWindowSpec {
    CGRect frame;  // host coordinates
    std::string title;
    BackendWindowRole role = BackendWindowRole::normal;
    BackendWindowId parent = 0;  // the parent of a child window; 0 for none
    bool opaque = true;
    bool hasShadow = true;
    std::int64_t level = 0;
};

enum class BackendCursor { arrow, pointingHand, IBeam, crosshair, closedHand, openHand, resizeLeftRight, resizeUpDown };

enum class HostEventKind {
    mouseDown,
    mouseUp,
    mouseMotion,  // with the buttons held in `pressedButtons`
    mouseLeftWindow,
    scroll,
    keyDown,
    keyUp,
    windowMoved,           // the host moved the window (a drag it ran); `frame` is the new rectangle
    windowCloseRequested,  // the user asked the host to close the window
    windowFocused,         // the host made the window its focused window
};

// Host modifier bits, the same values as NSEventModifierFlags.
inline constexpr std::uint64_t kHostModifierShift = 1 << 17;
inline constexpr std::uint64_t kHostModifierControl = 1 << 18;
inline constexpr std::uint64_t kHostModifierOption = 1 << 19;
inline constexpr std::uint64_t kHostModifierCommand = 1 << 20;

struct HostEvent {
    HostEventKind kind = HostEventKind::mouseMotion;
    BackendWindowId window = 0;
    CGPoint location;              // points from the window's top-left corner
    int button = 0;                // 0 left, 1 right
    unsigned pressedButtons = 0;   // bit 0 left, bit 1 right
    int clickCount = 1;
    std::uint64_t modifiers = 0;
    std::uint16_t keyCode = 0;
    std::string text;              // UTF-8 characters of a key event
    std::string textIgnoringModifiers;
    double deltaX = 0;
    double deltaY = 0;
    CGRect frame;                  // windowMoved: host coordinates
};

// What a backend calls back into: the application.
class PLATFORM_API BackendEventSink {
public:
    BackendEventSink() = default;
    BackendEventSink(const BackendEventSink&) = delete;
    BackendEventSink& operator=(const BackendEventSink&) = delete;
    virtual ~BackendEventSink();

    virtual void handleHostEvent(const HostEvent& event) = 0;
    // Asked on a mouse down, before the event is handed on: whether the point (window top-left
    // points) is an area that drags the window. When it is, the host runs the drag itself (as
    // SDL's hit-test hook does), reports windowMoved events and sends no mouse events for it.
    virtual bool isDraggableArea(BackendWindowId window, CGPoint location) = 0;
};

struct BackendPixels {
    const std::uint8_t* argb = nullptr;  // 32-bit premultiplied ARGB, native endianness
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row
    double scale = 1;
};

class PLATFORM_API Backend : public RunLoopEventSource {
public:
    virtual std::vector<BackendScreen> screens() = 0;

    virtual void createWindow(BackendWindowId id, const BackendWindowSpec& spec) = 0;
    virtual void destroyWindow(BackendWindowId id) = 0;
    virtual void setWindowFrame(BackendWindowId id, CGRect frame) = 0;
    virtual void setWindowVisible(BackendWindowId id, bool visible) = 0;
    virtual void setWindowTitle(BackendWindowId id, const std::string& title) = 0;
    // Front to back: the stacking order of the visible windows.
    virtual void setWindowOrder(const std::vector<BackendWindowId>& frontToBack) = 0;
    virtual void focusWindow(BackendWindowId id) = 0;
    // Minimizes the window the way the host does (to its dock or task bar).
    virtual void minimizeWindow(BackendWindowId id) = 0;
    // Shows a frame of the window's content. The pixels are only valid during the call.
    virtual void presentWindow(BackendWindowId id, const BackendPixels& pixels) = 0;
    virtual void setCursor(BackendCursor cursor) = 0;

    void setEventSink(BackendEventSink* sink) { sink_ = sink; }

protected:
    BackendEventSink* eventSink() const { return sink_; }

private:
    BackendEventSink* sink_ = nullptr;
};

// Backends by name ("headless", "sdl"). The application picks one at start: the name in the
// environment variable ZR_BACKEND, else "sdl" when registered and a display is present, else
// "headless".
class PLATFORM_API BackendRegistry {
public:
    using Factory = std::function<std::shared_ptr<Backend>()>;
    static void add(const std::string& name, Factory factory);
    // Nil for a name nobody registered.
    static std::shared_ptr<Backend> create(const std::string& name);
    static std::shared_ptr<Backend> createDefault();
    // The device scale (pixels per point) asked for in the environment variable ZR_SCALE, for
    // hosts that do not tell one; 1 when it is unset. Throws std::runtime_error naming the
    // variable when its value is no positive number.
    static double requestedScale();
};
