#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/backend/sdl/SdlCursors.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"

namespace {

[[maybe_unused]] const bool kSdlBackendRegistered = (BackendRegistry::add("sdl", [] { return std::make_shared<SdlBackend>(); }), true);

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// SDL would otherwise go on to drivers that take over the console (KMS/DRM) or draw nowhere.
bool displayNamed() {
    return !environmentValue("DISPLAY").empty() || !environmentValue("WAYLAND_DISPLAY").empty() ||
           !environmentValue("SDL_VIDEODRIVER").empty();
}

std::runtime_error noDisplay(const std::string& reason) {
    return std::runtime_error("SdlBackend: no display to show windows on (DISPLAY=\"" + environmentValue("DISPLAY") +
                              "\", WAYLAND_DISPLAY=\"" + environmentValue("WAYLAND_DISPLAY") + "\"): " + reason +
                              "; set ZR_BACKEND=headless to run without windows");
}

std::string sdlWindowName(BackendWindowId id) { return "SDL window " + std::to_string(id); }

// Milliseconds from now until `until`, rounded up so that the wait never ends just before a
// deadline (which would make the loop spin until it comes); -1 for no limit.
int millisecondsUntil(std::optional<DispatchClock::RealTime> until) {
    if (!until) return -1;
    const auto left = *until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

// The events SDL handed to waitForEvents, which dispatchPendingEvents serves first, and the type
// of the event wakeUp posts.
struct SdlBackend::Events {
    std::deque<SDL_Event> taken;
    Uint32 wakeType = 0;
};

SdlBackend::SdlBackend() : unitsPerPoint_(BackendRegistry::requestedScale()), events_(std::make_unique<Events>()) {
    if (!displayNamed()) throw noDisplay("neither is set");
    // SIGINT and SIGTERM keep ending the program; SDL would turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing a window is the application's business, not a reason to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Our frames are ready-made bitmaps: the software renderer puts them into the window's own
    // (shared-memory) surface. Without this SDL backs that surface with an OpenGL texture, which
    // on a machine without a GPU means starting a software GL (llvmpipe) for every window and
    // copying each frame through it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw noDisplay(std::string("SDL could not start its video: ") + SDL_GetError());
    SDL_StopTextInput();
    events_->wakeType = SDL_RegisterEvents(1);
    deviceScale_ = unitsPerPoint_;
    cursors_ = std::make_unique<SdlCursors>();
}

SdlBackend::~SdlBackend() {
    windows_.clear();
    cursors_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

SdlWindow& SdlBackend::existing(BackendWindowId id, const char* operation) {
    auto it = windows_.find(id);
    if (it == windows_.end()) {
        throw std::logic_error(std::string("SdlBackend::") + operation + ": there is no " + sdlWindowName(id));
    }
    return *it->second;
}

BackendWindowId SdlBackend::windowIdForSdl(std::uint32_t sdlId) const {
    for (const auto& [id, window] : windows_) {
        if (window->sdlWindowId() == sdlId) return id;
    }
    return 0;
}

std::vector<BackendScreen> SdlBackend::screens() {
    std::vector<BackendScreen> result;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{}, usable{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
        const double u = unitsPerPoint_;
        result.push_back(BackendScreen{CGRectMake(bounds.x / u, bounds.y / u, bounds.w / u, bounds.h / u),
                                       CGRectMake(usable.x / u, usable.y / u, usable.w / u, usable.h / u), deviceScale_});
    }
    return result;
}

void SdlBackend::createWindow(BackendWindowId id, const BackendWindowSpec& spec) {
    if (windows_.count(id)) throw std::logic_error("SdlBackend::createWindow: " + sdlWindowName(id) + " exists");
    auto window = std::make_unique<SdlWindow>(spec, unitsPerPoint_, [this, id](CGPoint point) {
        BackendEventSink* sink = eventSink();
        return sink && sink->isDraggableArea(id, point);
    });
    deviceScale_ = window->pixelsPerPoint();
    framesSet_[id] = spec.frame;
    windows_.emplace(id, std::move(window));
}

void SdlBackend::destroyWindow(BackendWindowId id) {
    existing(id, "destroyWindow");
    windows_.erase(id);
    framesSet_.erase(id);
    if (front_ == id) front_ = 0;
}

void SdlBackend::setWindowFrame(BackendWindowId id, CGRect frame) {
    existing(id, "setWindowFrame").setFrame(frame);
    framesSet_[id] = frame;
}

void SdlBackend::setWindowVisible(BackendWindowId id, bool visible) { existing(id, "setWindowVisible").setVisible(visible); }

void SdlBackend::setWindowTitle(BackendWindowId id, const std::string& title) {
    existing(id, "setWindowTitle").setTitle(title);
}

// Only the front window is raised: raising also gives the focus, and the host keeps sheets and
// child windows above their parents by itself.
void SdlBackend::setWindowOrder(const std::vector<BackendWindowId>& frontToBack) {
    const BackendWindowId front = frontToBack.empty() ? 0 : frontToBack.front();
    if (front == front_ || !windows_.count(front)) return;
    front_ = front;
    windows_.at(front)->raise();
}

void SdlBackend::focusWindow(BackendWindowId id) { existing(id, "focusWindow").raise(); }

void SdlBackend::minimizeWindow(BackendWindowId id) { SDL_MinimizeWindow(existing(id, "minimizeWindow").sdlWindow()); }

void SdlBackend::presentWindow(BackendWindowId id, const BackendPixels& pixels) {
    existing(id, "presentWindow").present(pixels);
}

void SdlBackend::setCursor(BackendCursor cursor) {
    cursor_ = cursor;
    cursors_->set(cursor);
}

int SdlBackend::presentCount(BackendWindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? 0 : it->second->presentCount();
}

Ref<CGImage> SdlBackend::readBackWindow(BackendWindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second->readBack();
}

// The loop sleeps inside SDL_WaitEventTimeout, which (SDL 2.0.22 and later, with a window)
// blocks in poll() on the display connection until input, the deadline, or an event that another
// thread posts: SDL_PushEvent wakes the waiting thread through the display connection. So a
// wake-up is one posted event of our own type. While a wake-up event is in the queue no other is
// posted (wakePending_): each wake-up needs to end only one wait, and posting one per main-queue
// block would flood SDL's queue. The flag is cleared when the event is taken, before the loop's
// next turn, so a wake-up that found it set still has its work seen by that turn.
//
// Without any window SDL would wait by polling every millisecond, so the loop then sleeps on a
// plain wake signal instead; there is no host input to miss without a window.
void SdlBackend::waitForEvents(std::optional<DispatchClock::RealTime> until) {
    if (windows_.empty()) {
        windowlessSignal_.wait(until);
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, millisecondsUntil(until)) == 1) events_->taken.push_back(event);
}

void SdlBackend::wakeUp() {
    windowlessSignal_.notify();
    if (wakePending_.exchange(true)) return;
    SDL_Event event{};
    event.type = events_->wakeType;
    if (SDL_PushEvent(&event) != 1) wakePending_ = false;
}

// Events are taken one at a time and only as many as were queued when this began, so that a
// nested run of the loop started by one of them (a button following the mouse) is handed the
// ones after it, and a stream of motion cannot hold the loop here.
bool SdlBackend::dispatchPendingEvents() {
    bool any = false;
    while (!events_->taken.empty()) {
        const SDL_Event event = events_->taken.front();
        events_->taken.pop_front();
        handle(event);
        any = true;
    }
    SDL_PumpEvents();
    const int queued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < queued; ++i) {
        SDL_Event event;
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) break;
        handle(event);
        any = true;
    }
    return any;
}

void SdlBackend::handle(const SDL_Event& event) {
    if (event.type == events_->wakeType) {
        wakePending_ = false;
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (const BackendWindowId id = windowIdForSdl(event.window.windowID)) handleWindowEvent(id, event);
        return;
    }
    std::uint32_t sdlWindow = 0;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: sdlWindow = event.button.windowID; break;
        case SDL_MOUSEMOTION: sdlWindow = event.motion.windowID; break;
        case SDL_MOUSEWHEEL: sdlWindow = event.wheel.windowID; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: sdlWindow = event.key.windowID; break;
        default: return;
    }
    const BackendWindowId id = windowIdForSdl(sdlWindow);
    BackendEventSink* sink = eventSink();
    if (!id || !sink) return;
    if (auto host = sdl_input::hostEventFor(event, id, unitsPerPoint_)) sink->handleHostEvent(*host);
}

void SdlBackend::handleWindowEvent(BackendWindowId id, const SDL_Event& event) {
    SdlWindow& window = *windows_.at(id);
    HostEvent host;
    host.window = id;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: window.repaint(); return;
        case SDL_WINDOWEVENT_MOVED: {
            // The host echoes the moves the UI made itself; only its own moves (a drag) are news.
            host.kind = HostEventKind::windowMoved;
            host.frame = window.frame();
            const CGRect set = framesSet_[id];
            if (std::abs(host.frame.origin.x - set.origin.x) < 1 && std::abs(host.frame.origin.y - set.origin.y) < 1) return;
            framesSet_[id].origin = host.frame.origin;
            break;
        }
        case SDL_WINDOWEVENT_CLOSE: host.kind = HostEventKind::windowCloseRequested; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: host.kind = HostEventKind::windowFocused; break;
        case SDL_WINDOWEVENT_LEAVE: host.kind = HostEventKind::mouseLeftWindow; break;
        default: return;
    }
    if (BackendEventSink* sink = eventSink()) sink->handleHostEvent(host);
}
