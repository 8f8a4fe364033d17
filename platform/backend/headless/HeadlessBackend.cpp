/*
 * Keeps windows in a map keyed by id, each holding its frame, flags and a copy of the last
 * presented frame, and turns test input into host events. The inject helpers convert window base
 * points (bottom-left, y up) into top-left window points plus a screen location, queue them under
 * mutex_ and notify signal_. waitForEvents sleeps on that signal until something is queued, then
 * dispatchPendingEvents takes the queued events one by one. Each event passes through
 * routeThroughDrag, which may consume mouse events as a window drag, before the rest reach the
 * sink. Only pending_ is shared with other threads; all other state is used on the main thread.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <stdexcept>
#include <string>


namespace {

// With the default 1440 × 900 screen this gives a visible frame from y 25 with height 875.
constexpr CGFloat kTopBarHeight = 25;

// The comma expression calls add and yields true, so "headless" is registered when this file's
// statics are initialized.
[[maybe_unused]] const bool kHeadlessBackendRegistered = (BackendRegistry::add("headless", [] { return std::make_shared<HeadlessBackend>(); }), true);

std::string headlessWindowName(BackendWindowId id) { return "headless window " + std::to_string(id); }

}  // namespace

HeadlessBackend::HeadlessBackend() {
    const CGRect frame = CGRectMake(0, 0, 1440, 900);
    screens_ = {BackendScreen{frame, CGRectMake(0, kTopBarHeight, 1440, 900 - kTopBarHeight), 1}};
}

void HeadlessBackend::setScreens(std::vector<BackendScreen> screens) { screens_ = std::move(screens); }

std::vector<BackendScreen> HeadlessBackend::screens() { return screens_; }

// Unknown ids throw a logic_error naming the operation and window, e.g.
// "HeadlessBackend::setWindowFrame: there is no headless window 7".
HeadlessWindow& HeadlessBackend::existing(BackendWindowId id, const char* operation) {
    auto it = windows_.find(id);
    if (it == windows_.end()) {
        throw std::logic_error(std::string("HeadlessBackend::") + operation + ": there is no " + headlessWindowName(id));
    }
    return it->second;
}

// Throws when the id is not in windows_; the inject helpers and pixel go through here.
const HeadlessWindow& HeadlessBackend::shown(BackendWindowId window, const char* operation) const {
    const HeadlessWindow* w = this->window(window);
    if (!w) {
        throw std::logic_error(std::string("HeadlessBackend::") + operation +
                               ": the window is not on the screen (order it front first)");
    }
    return *w;
}

// A duplicate id throws before anything changes. The window starts hidden, with the first screen's
// scale, or 1 when there are no screens.
void HeadlessBackend::createWindow(BackendWindowId id, const BackendWindowSpec& spec) {
    if (windows_.count(id)) throw std::logic_error("HeadlessBackend::createWindow: " + headlessWindowName(id) + " exists");
    HeadlessWindow w;
    w.spec = spec;
    w.frame = spec.frame;
    w.title = spec.title;
    w.scale = screens_.empty() ? 1 : screens_.front().scale;
    windows_.emplace(id, std::move(w));
}

// Throws for an unknown id before erasing. It also drops the id from the stacking order and the
// focus, and ends a drag on it, so later motion and ups reach the sink again.
void HeadlessBackend::destroyWindow(BackendWindowId id) {
    existing(id, "destroyWindow");
    windows_.erase(id);
    std::erase(order_, id);
    if (focused_ == id) focused_ = 0;
    if (drag_ && drag_->window == id) drag_.reset();
}

void HeadlessBackend::setWindowFrame(BackendWindowId id, CGRect frame) { existing(id, "setWindowFrame").frame = frame; }

void HeadlessBackend::setWindowVisible(BackendWindowId id, bool visible) {
    existing(id, "setWindowVisible").visible = visible;
}

void HeadlessBackend::setWindowTitle(BackendWindowId id, const std::string& title) {
    existing(id, "setWindowTitle").title = title;
}

// Stored as given; the ids are not checked against windows_.
void HeadlessBackend::setWindowOrder(const std::vector<BackendWindowId>& frontToBack) { order_ = frontToBack; }

// Focusing brings a minimized window back; an unknown id throws before focused_ changes.
void HeadlessBackend::focusWindow(BackendWindowId id) {
    existing(id, "focusWindow").minimized = false;
    focused_ = id;
}

void HeadlessBackend::minimizeWindow(BackendWindowId id) { existing(id, "minimizeWindow").minimized = true; }

// Copies because the pixels are only valid during the call. Each source row starts at y × stride
// bytes and is packed at y × width: with width 3 and stride 16, row 1 is read from byte 16 and
// written from index 3. The frame's scale replaces the one set at creation.
void HeadlessBackend::presentWindow(BackendWindowId id, const BackendPixels& pixels) {
    HeadlessWindow& w = existing(id, "presentWindow");
    w.pixelWidth = pixels.width;
    w.pixelHeight = pixels.height;
    w.scale = pixels.scale;
    w.pixels.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.argb + static_cast<std::ptrdiff_t>(y) * pixels.stride);
        std::copy(row, row + pixels.width, w.pixels.begin() + static_cast<std::ptrdiff_t>(y) * pixels.width);
    }
    ++w.presentCount;
}

void HeadlessBackend::setCursor(BackendCursor cursor) { cursor_ = cursor; }

// Returns at once when events are already queued; the queue is checked under the lock, and the
// wait happens outside it.
void HeadlessBackend::waitForEvents(std::optional<DispatchClock::RealTime> until) {
    {
        std::lock_guard lock(mutex_);
        if (!pending_.empty()) return;
    }
    signal_.wait(until);
}

void HeadlessBackend::wakeUp() { signal_.notify(); }

// Events injected while these are handled wait for the next turn, as host events that arrive
// during a turn do. They are taken one at a time, so that a nested run of the loop started by one
// of them (a tracking loop) is handed the ones after it.
bool HeadlessBackend::dispatchPendingEvents() {
    // The snapshot limits this turn to the events queued now, so events injected during handling
    // wait for the next turn.
    std::size_t count;
    {
        std::lock_guard lock(mutex_);
        count = pending_.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
        Injected injected;
        {
            std::lock_guard lock(mutex_);
            // A nested run of the loop may already have taken the rest.
            if (pending_.empty()) break;
            injected = std::move(pending_.front());
            pending_.pop_front();
        }
        if (routeThroughDrag(injected)) continue;
        if (BackendEventSink* sink = eventSink()) sink->handleHostEvent(injected.event);
    }
    // Reports whether there was work at the start, even if a nested run handled it.
    return count > 0;
}

// During a drag the window moves by the mouse's screen offset from the grab point: from origin
// (100, 200), grab (150, 210) and motion at (170, 230) give origin (120, 220).
bool HeadlessBackend::routeThroughDrag(const Injected& injected) {
    const HostEvent& e = injected.event;
    if (drag_) {
        if (e.kind == HostEventKind::mouseMotion) {
            HeadlessWindow* w = windows_.count(drag_->window) ? &windows_.at(drag_->window) : nullptr;
            // The dragged window is gone: the motion is swallowed.
            if (!w) return true;
            w->frame.origin = CGPointMake(drag_->from.origin.x + injected.screenLocation.x - drag_->grab.x,
                                          drag_->from.origin.y + injected.screenLocation.y - drag_->grab.y);
            HostEvent moved;
            moved.kind = HostEventKind::windowMoved;
            moved.window = drag_->window;
            moved.frame = w->frame;
            if (BackendEventSink* sink = eventSink()) sink->handleHostEvent(moved);
            return true;
        }
        // The up ends the drag and records the frame before and after, unless the window is gone.
        if (e.kind == HostEventKind::mouseUp) {
            if (windows_.count(drag_->window)) {
                drags_.push_back(Drag{drag_->window, drag_->from, windows_.at(drag_->window).frame});
            }
            drag_.reset();
            return true;
        }
        // Other events during a drag go on to the sink.
        return false;
    }
    // Only a left-button down can start a drag, and only where the sink answers that the point is
    // draggable.
    if (e.kind != HostEventKind::mouseDown || e.button != 0) return false;
    BackendEventSink* sink = eventSink();
    if (!sink || !windows_.count(e.window) || !sink->isDraggableArea(e.window, e.location)) return false;
    drag_ = ActiveDrag{e.window, injected.screenLocation, windows_.at(e.window).frame};
    return true;
}

// Flips y against the window's height and adds the frame origin: base point (10, 5) in a window at
// (100, 50) with height 300 gives location (10, 295) and screen point (110, 345).
HeadlessBackend::Injected HeadlessBackend::mouseEvent(HostEventKind kind, BackendWindowId window, CGPoint basePoint) {
    const HeadlessWindow& w = shown(window, "inject");
    HostEvent e;
    e.kind = kind;
    e.window = window;
    e.location = CGPointMake(basePoint.x, w.frame.size.height - basePoint.y);
    const CGPoint screen = CGPointMake(w.frame.origin.x + e.location.x, w.frame.origin.y + e.location.y);
    return Injected{e, screen};
}

void HeadlessBackend::enqueue(Injected injected) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(injected));
    }
    signal_.notify();
}

// A raw event carries screen location zero, which a drag it starts or moves uses as is.
void HeadlessBackend::inject(HostEvent event) { enqueue(Injected{std::move(event), CGPointZero}); }

void HeadlessBackend::injectMouseDown(BackendWindowId window, CGPoint point, int clickCount, std::uint64_t modifiers) {
    Injected i = mouseEvent(HostEventKind::mouseDown, window, point);
    // The bit is set before the event is built, so the down reports its own button as held;
    // pressedButtons_ carries the state across calls.
    pressedButtons_ |= 1;
    i.event.clickCount = clickCount;
    i.event.modifiers = modifiers;
    i.event.pressedButtons = pressedButtons_;
    enqueue(std::move(i));
}

void HeadlessBackend::injectMouseUp(BackendWindowId window, CGPoint point, int clickCount, std::uint64_t modifiers) {
    Injected i = mouseEvent(HostEventKind::mouseUp, window, point);
    // Clearing the left bit keeps a right button that is still held: 3 becomes 2.
    pressedButtons_ &= ~1u;
    i.event.clickCount = clickCount;
    i.event.modifiers = modifiers;
    i.event.pressedButtons = pressedButtons_;
    enqueue(std::move(i));
}

void HeadlessBackend::injectRightMouseDown(BackendWindowId window, CGPoint point) {
    Injected i = mouseEvent(HostEventKind::mouseDown, window, point);
    pressedButtons_ |= 2;
    i.event.button = 1;
    i.event.pressedButtons = pressedButtons_;
    enqueue(std::move(i));
}

void HeadlessBackend::injectRightMouseUp(BackendWindowId window, CGPoint point) {
    Injected i = mouseEvent(HostEventKind::mouseUp, window, point);
    pressedButtons_ &= ~2u;
    i.event.button = 1;
    i.event.pressedButtons = pressedButtons_;
    enqueue(std::move(i));
}

void HeadlessBackend::injectMouseDragged(BackendWindowId window, CGPoint point) {
    Injected i = mouseEvent(HostEventKind::mouseMotion, window, point);
    // Reports only the left button held and leaves pressedButtons_ unchanged.
    i.event.pressedButtons = 1;
    enqueue(std::move(i));
}

void HeadlessBackend::injectMouseMoved(BackendWindowId window, CGPoint point) {
    Injected i = mouseEvent(HostEventKind::mouseMotion, window, point);
    i.event.pressedButtons = 0;
    enqueue(std::move(i));
}

void HeadlessBackend::injectScroll(BackendWindowId window, CGPoint point, double deltaX, double deltaY) {
    Injected i = mouseEvent(HostEventKind::scroll, window, point);
    i.event.deltaX = deltaX;
    i.event.deltaY = deltaY;
    enqueue(std::move(i));
}

void HeadlessBackend::injectKey(HostEventKind kind, BackendWindowId window, const std::string& characters,
                                std::uint16_t keyCode, std::uint64_t modifiers) {
    // Going through mouseEvent checks that the window exists; base point zero becomes location (0,
    // window height). Both text fields get the same characters.
    Injected i = mouseEvent(kind, window, CGPointZero);
    i.event.text = characters;
    i.event.textIgnoringModifiers = characters;
    i.event.keyCode = keyCode;
    i.event.modifiers = modifiers;
    enqueue(std::move(i));
}

void HeadlessBackend::injectKeyDown(BackendWindowId window, const std::string& characters, std::uint16_t keyCode,
                                    std::uint64_t modifiers) {
    injectKey(HostEventKind::keyDown, window, characters, keyCode, modifiers);
}

void HeadlessBackend::injectKeyUp(BackendWindowId window, const std::string& characters, std::uint16_t keyCode,
                                  std::uint64_t modifiers) {
    injectKey(HostEventKind::keyUp, window, characters, keyCode, modifiers);
}

void HeadlessBackend::injectCloseRequest(BackendWindowId window) {
    // Throws like the other helpers for a window the backend does not have.
    Injected i = mouseEvent(HostEventKind::windowCloseRequested, window, CGPointZero);
    enqueue(std::move(i));
}

const HeadlessWindow* HeadlessBackend::window(BackendWindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

// The ids come out in ascending order, the order of the map.
std::vector<BackendWindowId> HeadlessBackend::windowIds() const {
    std::vector<BackendWindowId> ids;
    for (const auto& [id, w] : windows_) ids.push_back(id);
    return ids;
}

// The index is y × width + x: in a frame 3 pixels wide, (2, 1) reads index 5. Points outside the
// last frame read 0, and so do all points before the first present.
std::uint32_t HeadlessBackend::pixel(BackendWindowId window, int x, int y) const {
    const HeadlessWindow& w = shown(window, "pixel");
    if (x < 0 || y < 0 || x >= w.pixelWidth || y >= w.pixelHeight) return 0;
    return w.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w.pixelWidth) + static_cast<std::size_t>(x)];
}
