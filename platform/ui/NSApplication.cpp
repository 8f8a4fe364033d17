/*
 * Runs the single application object. It makes the backend the main run loop's event source and
 * itself the backend's event sink, turns host input into NSEvents in a queue, and routes them to
 * windows. The window list holds weak references; the on-screen list holds strong ones in
 * front-to-back order and is mirrored to the host after each change. Key and main changes notify
 * the old and new windows and move host focus. Queued events are sent one at a time unless a
 * nested nextEventMatchingMask wait owns the queue, tracked by eventWaiters_ and sending_.
 */
#include "platform/ui/NSApplication.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/ui/NSScreen.h"

OBJC_CLASS_IMPLEMENTATION(NSApplication);

const NSString NSDefaultRunLoopMode("kCFRunLoopDefaultMode");
const NSString NSEventTrackingRunLoopMode("NSEventTrackingRunLoopMode");

namespace {

// A real-time limit no run of the application reaches.
constexpr std::chrono::hours kNoLimit{24 * 365 * 100};

// Takes the first non-empty variable of LANGUAGE, LC_ALL and LANG and keeps the part before its
// first colon. For example, LANGUAGE="he:en" gives "he", which is right to left. With none set,
// the direction is left to right.
NSUserInterfaceLayoutDirection directionFromEnvironment() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string first(value);
        // With no colon, find gives npos and substr keeps the whole value.
        first = first.substr(0, first.find(':'));
        return NSApplication::layoutDirectionForLanguage(first);
    }
    return NSUserInterfaceLayoutDirectionLeftToRight;
}

// Seconds of dispatch uptime, used as event timestamps: 1.5e9 nanoseconds gives 1.5.
double secondsNow() { return static_cast<double>(DispatchTime::now().uptimeNanoseconds()) / 1e9; }

// The types whose location updates mouseLocation_; scroll and exit events are not among them.
bool isMouseEvent(NSEventType type) {
    switch (type) {
        case NSEventTypeLeftMouseDown:
        case NSEventTypeLeftMouseUp:
        case NSEventTypeRightMouseDown:
        case NSEventTypeRightMouseUp:
        case NSEventTypeLeftMouseDragged:
        case NSEventTypeRightMouseDragged:
        case NSEventTypeMouseMoved: return true;
        default: return false;
    }
}

}  // namespace

// ---- the one application --------------------------------------------------------------------

NSApplication* NSApplication::sharedApplication() {
    // A function-local static, so the application and backend are made on the first call only. If
    // createDefault throws, nothing is stored and the next call tries again.
    static NSApplication* app = [] {
        // The backend first: when it cannot start (no display) nothing is left half made.
        std::shared_ptr<Backend> backend = BackendRegistry::createDefault();
        NSApplication* a = make<NSApplication>().leak();
        a->setBackend(std::move(backend));
        return a;
    }();
    return app;
}

// The layout direction is read from the environment once, at construction.
NSApplication::NSApplication() : layoutDirection_(directionFromEnvironment()) {
    const char* report = std::getenv("ZR_REPORT_FIRST_FRAME");
    firstFrameToReport_ = report && *report;
}

void NSApplication::windowDidPresentFrame() {
    if (!firstFrameToReport_) return;
    // Cleared before printing, so only the first presented frame is reported; fflush makes the
    // line appear at once even when stdout is a pipe.
    firstFrameToReport_ = false;
    std::fputs("ZR first frame\n", stdout);
    std::fflush(stdout);
}

NSApplication::~NSApplication() {
    // The run loop holds the backend too, so the backend is told to stop sending events to this
    // object before it goes away.
    if (backend_) backend_->setEventSink(nullptr);
}

Backend& NSApplication::backend() {
    // Throws rather than handing out a reference through a null pointer.
    if (!backend_) throw std::logic_error("NSApplication::backend: no backend is installed");
    return *backend_;
}

void NSApplication::setBackend(std::shared_ptr<Backend> backend) {
    if (!backend) throw std::invalid_argument("NSApplication::setBackend: the backend is nil");
    // The old backend stops sending to this application before it is replaced.
    if (backend_) backend_->setEventSink(nullptr);
    backend_ = std::move(backend);
    backend_->setEventSink(this);
    // The run loop and the windows take the new backend before updateWindowOrder sends the
    // stacking order to it.
    NSRunLoop::mainRunLoop().setEventSource(backend_);
    for (const auto& window : windows()) window->backendDidChange();
    updateWindowOrder();
}

void NSApplication::adoptDelegate(Ref<NSObject> delegate) {
    // A strong reference beside the weak delegate property, so a delegate nobody else owns lives
    // as long as the application.
    ownedDelegate_ = delegate;
    setDelegate(delegate);
}

// ---- running --------------------------------------------------------------------------------

void NSApplication::runImpl() {
    // Holds the application for the whole run, so it stays alive even if a handler drops other
    // references.
    Ref<NSApplication> keep(this);
    running_ = true;
    // stopped_ is reset so an earlier stop: does not end this run, but terminated_ is not: after
    // terminate:, the loop's condition holds from the start until resetTermination.
    stopped_ = false;
    finishLaunching();
    // Only the two flags end the run; kNoLimit keeps the time limit out of reach.
    NSRunLoop::mainRunLoop().runUntil([this] { return terminated_ || stopped_; }, kNoLimit);
    running_ = false;
}

void NSApplication::finishLaunchingImpl() {
    objc::sendActionIfResponds(sel_registerName("applicationDidFinishLaunching:"), delegate(), nullptr);
}

void NSApplication::terminateImpl(NSObject*) {
    // A repeated terminate: after a successful one does nothing, so applicationWillTerminate: is
    // sent once; a cancelled one leaves the flag clear, so it can be asked again.
    if (terminated_) return;
    static const SEL shouldTerminate = sel_registerName("applicationShouldTerminate:");
    Ref<NSObject> d = delegate();
    // Only an explicit NSTerminateCancel from a delegate that answers the selector stops
    // termination; with no delegate, or any other reply, it goes on.
    if (d && d->respondsToSelector(shouldTerminate) &&
        objc::send<NSApplicationTerminateReply>(d, shouldTerminate, static_cast<NSObject*>(this)) == NSTerminateCancel) {
        return;
    }
    objc::sendActionIfResponds(sel_registerName("applicationWillTerminate:"), delegate(), nullptr);
    terminated_ = true;
    // Wakes the run loop so runUntil re-checks its condition now instead of waiting for the next
    // input.
    NSRunLoop::mainRunLoop().wakeUp();
}

void NSApplication::stopImpl(NSObject*) {
    stopped_ = true;
    NSRunLoop::mainRunLoop().wakeUp();
}

// ---- windows --------------------------------------------------------------------------------

std::vector<Ref<NSWindow>> NSApplication::windows() const {
    // Skips destroyed windows; allWindows_ itself is only pruned in windowDidInit.
    std::vector<Ref<NSWindow>> result;
    for (const auto& weak : allWindows_) {
        if (Ref<NSWindow> w = weak.lock()) result.push_back(w);
    }
    return result;
}

Ref<NSWindow> NSApplication::keyWindow() const { return keyWindow_.lock(); }
Ref<NSWindow> NSApplication::mainWindow() const { return mainWindow_.lock(); }

void NSApplication::activateIgnoringOtherApps(bool) {
    // The window is already front and key among ours; only the host's stacking and focus change.
    Ref<NSWindow> key = keyWindow_.lock();
    // Nothing happens without a key window or when it is hidden.
    if (!key || !key->isVisible()) return;
    // Focus goes to the window hosting the key window (for a sheet, the window showing it), and
    // only when that window has a host window in the backend.
    NSWindow* host = key->hostingWindow();
    if (host->hasHostWindow()) backend().focusWindow(static_cast<BackendWindowId>(host->windowNumber()));
}

Ref<NSWindow> NSApplication::windowWithWindowNumber(NSInteger number) const {
    for (const auto& weak : allWindows_) {
        Ref<NSWindow> w = weak.lock();
        // Linear search over all live windows; the first match wins.
        if (w && w->windowNumber() == number) return w;
    }
    return nullptr;
}

void NSApplication::windowDidInit(NSWindow* window) {
    // Drops dead entries before appending, so the list keeps creation order without growing with
    // destroyed windows.
    std::erase_if(allWindows_, [](const Weak<NSWindow>& w) { return !w.lock(); });
    allWindows_.push_back(window);
}

void NSApplication::windowDidOrderIn(NSWindow* window) {
    Ref<NSWindow> keep(window);
    // Removing first makes ordering in an already visible window a move, never a duplicate.
    std::erase(onScreen_, keep);
    // In front of the windows of its level and of lower levels' windows.
    auto at = std::find_if(onScreen_.begin(), onScreen_.end(), [&](const Ref<NSWindow>& w) { return w->level() <= window->level(); });
    onScreen_.insert(at, keep);
    updateWindowOrder();
}

void NSApplication::windowDidOrderOut(NSWindow* window) {
    Ref<NSWindow> keep(window);
    std::erase(onScreen_, keep);
    // When the removed window was key, the frontmost remaining window that can become key takes
    // over, or none; main is settled the same way afterwards.
    if (keyWindow() == window) {
        auto next = std::find_if(onScreen_.begin(), onScreen_.end(), [](const Ref<NSWindow>& w) { return w->canBecomeKeyWindow(); });
        setKeyWindow(next == onScreen_.end() ? nullptr : next->get());
    }
    if (mainWindow() == window) {
        auto next = std::find_if(onScreen_.begin(), onScreen_.end(), [](const Ref<NSWindow>& w) { return w->canBecomeMainWindow(); });
        setMainWindow(next == onScreen_.end() ? nullptr : next->get());
    }
    updateWindowOrder();
}

// Sheets and child windows stay with their parent: its sheets in front of it (the last attached
// frontmost), then its children placed above (the last added frontmost), then the window, then
// its children placed below.
void NSApplication::updateWindowOrder() {
    std::vector<Ref<NSWindow>> ordered;
    auto onScreen = [&](const Ref<NSWindow>& w) { return std::find(onScreen_.begin(), onScreen_.end(), w) != onScreen_.end(); };
    // Recursive, since sheets and children may have their own; sheets and above-children are
    // walked last to first so the last added comes out frontmost.
    std::function<void(const Ref<NSWindow>&)> emit = [&](const Ref<NSWindow>& w) {
        const auto& sheets = w->sheets();
        for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
            if (onScreen(*it)) emit(*it);
        }
        const auto& children = w->childWindows();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (onScreen(*it) && (*it)->childPlace_ == NSWindowAbove) emit(*it);
        }
        // Below-children follow the window in their own order, so the first added sits nearest
        // behind it.
        ordered.push_back(w);
        for (const auto& child : children) {
            if (onScreen(child) && child->childPlace_ == NSWindowBelow) emit(child);
        }
    };
    for (const auto& w : onScreen_) {
        // A window whose sheet parent or parent window is also on screen is emitted through that
        // parent; otherwise it is a root and keeps its place among the roots.
        const bool attached = (w->sheetParent() && onScreen(w->sheetParent())) || (w->parentWindow() && onScreen(w->parentWindow()));
        if (!attached) emit(w);
    }
    // The on-screen list takes this order even when there is no backend to tell.
    onScreen_ = ordered;
    if (!backend_) return;
    std::vector<BackendWindowId> ids;
    for (const auto& w : onScreen_) {
        // Only windows with a host window reach the backend; the others keep their place in the
        // model only.
        if (w->hasHostWindow()) ids.push_back(static_cast<BackendWindowId>(w->windowNumber()));
    }
    backend_->setWindowOrder(ids);
}

void NSApplication::setKeyWindow(NSWindow* window) {
    Ref<NSWindow> previous = keyWindow_.lock();
    // Setting the current key window again does nothing, so windows get no repeated become/resign
    // calls.
    if (previous.get() == window) return;
    Ref<NSWindow> keep(window);
    // keyWindow_ changes before the old window resigns, so code run by resignKeyWindow already
    // sees the new key window.
    keyWindow_ = window;
    if (previous) previous->resignKeyWindow();
    if (window) {
        window->becomeKeyWindow();
        // A sheet's keys come through the host window that shows it.
        NSWindow* host = window->hostingWindow();
        // Host focus moves only for a visible window whose hosting window has a host window.
        if (window->isVisible() && host->hasHostWindow()) {
            backend().focusWindow(static_cast<BackendWindowId>(host->windowNumber()));
        }
    }
}

void NSApplication::setMainWindow(NSWindow* window) {
    Ref<NSWindow> previous = mainWindow_.lock();
    // Same pattern as setKeyWindow: no-op on the same window, field updated before resign and
    // become.
    if (previous.get() == window) return;
    Ref<NSWindow> keep(window);
    mainWindow_ = window;
    if (previous) previous->resignMainWindow();
    if (window) window->becomeMainWindow();
}

// ---- actions --------------------------------------------------------------------------------

bool NSApplication::sendActionImpl(SEL action, NSObject* target, NSObject* sender) {
    Ref<NSObject> receiver = targetForAction(action, target, sender);
    if (!receiver) return false;
    Ref<NSObject> keep(receiver);
    // The sender is the action's only argument and any result is ignored; true only means a
    // receiver was found.
    objc::send<void>(receiver, action, sender);
    return true;
}

Ref<NSObject> NSApplication::responderChainTarget(NSWindow* window, SEL action) {
    if (!window) return nullptr;
    // Walks from the first responder through nextResponder until nil, then tries the window and
    // its delegate.
    for (Ref<NSResponder> r = window->firstResponder(); r; r = r->nextResponder()) {
        if (r->respondsToSelector(action)) return r;
    }
    if (window->respondsToSelector(action)) return window;
    Ref<NSObject> d = window->delegate();
    return d && d->respondsToSelector(action) ? d : nullptr;
}

Ref<NSObject> NSApplication::targetForAction(SEL action, NSObject* target, NSObject*) {
    if (!action) return nullptr;
    // An explicit target is used only if it answers the action; the responder chain is not
    // searched then.
    if (target) return target->respondsToSelector(action) ? target : nullptr;
    if (Ref<NSObject> found = responderChainTarget(keyWindow(), action)) return found;
    // The main window's chain is skipped when it is the key window, already searched above.
    if (mainWindow() != keyWindow()) {
        if (Ref<NSObject> found = responderChainTarget(mainWindow(), action)) return found;
    }
    if (respondsToSelector(action)) return this;
    Ref<NSObject> d = delegate();
    return d && d->respondsToSelector(action) ? d : nullptr;
}

// ---- events ---------------------------------------------------------------------------------

NSUserInterfaceLayoutDirection NSApplication::layoutDirectionForLanguage(const std::string& language) {
    std::string code;
    for (char ch : language) {
        // Keeps the leading letters only, lowercased, so "he_IL.UTF-8" and "HE" both give "he"; a
        // string starting with a non-letter gives an empty code, hence left to right.
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    const bool rightToLeft = code == "ar" || code == "he" || code == "iw" || code == "fa" || code == "ur";
    return rightToLeft ? NSUserInterfaceLayoutDirectionRightToLeft : NSUserInterfaceLayoutDirectionLeftToRight;
}

void NSApplication::sendEventImpl(NSEvent* event) {
    if (!event) return;
    const NSEventType type = event->type();
    // Ctrl+Q is caught before any window sees it; the characters are lowercased, so an upper-case
    // Q matches too.
    if (type == NSEventTypeKeyDown && (event->modifierFlags() & NSEventModifierFlagControl) &&
        event->charactersIgnoringModifiers().lowercaseString() == NSString("q")) {
        terminate(this);
        return;
    }
    if (type == NSEventTypeKeyDown || type == NSEventTypeKeyUp) {
        // Key events are dropped when there is no key window.
        if (Ref<NSWindow> key = keyWindow()) key->sendEvent(event);
        return;
    }
    // Any other event without a window is dropped.
    if (Ref<NSWindow> window = event->window()) window->sendEvent(event);
}

void NSApplication::handleHostEvent(const HostEvent& host) {
    Ref<NSWindow> hostWindow(windowWithWindowNumber(static_cast<NSInteger>(host.window)));
    // Events for a window number that no live window has are ignored.
    if (!hostWindow) return;
    // A window with sheets draws them in its frame and takes no input itself: mouse and key events
    // go to its deepest sheet, in that sheet's base coordinates.
    Ref<NSWindow> window(hostWindow->inputWindow());
    // Host y grows downward from the top and base y upward: in a window 300 high, host y 20
    // becomes base y 280.
    const NSPoint hostBase = NSMakePoint(host.location.x, hostWindow->frame().size.height - host.location.y);
    const NSPoint base =
        window == hostWindow ? hostBase : window->convertPointFromScreen(hostWindow->convertPointToScreen(hostBase));
    const auto flags = static_cast<NSEventModifierFlags>(host.modifiers);
    const double time = secondsNow();
    switch (host.kind) {
        case HostEventKind::mouseDown:
            // Button 1 maps to the right-button types and every other button to the left ones.
            enqueue(NSEvent::mouseEvent(host.button == 1 ? NSEventTypeRightMouseDown : NSEventTypeLeftMouseDown, base,
                                        flags, time, window, host.clickCount));
            break;
        case HostEventKind::mouseUp:
            enqueue(NSEvent::mouseEvent(host.button == 1 ? NSEventTypeRightMouseUp : NSEventTypeLeftMouseUp, base, flags,
                                        time, window, host.clickCount));
            break;
        case HostEventKind::mouseMotion: {
            // Bit 1 of pressedButtons wins over bit 2: with both held, the motion is a left drag.
            const NSEventType type = (host.pressedButtons & 1)   ? NSEventTypeLeftMouseDragged
                                     : (host.pressedButtons & 2) ? NSEventTypeRightMouseDragged
                                                                 : NSEventTypeMouseMoved;
            enqueue(NSEvent::mouseEvent(type, base, flags, time, window, 0));
            break;
        }
        case HostEventKind::mouseLeftWindow:
            enqueue(NSEvent::enterExitEvent(NSEventTypeMouseExited, base, flags, time, window, nullptr));
            break;
        case HostEventKind::scroll:
            enqueue(NSEvent::scrollEvent(base, flags, time, window, host.deltaX, host.deltaY));
            break;
        case HostEventKind::keyDown:
        case HostEventKind::keyUp:
            enqueue(NSEvent::keyEvent(host.kind == HostEventKind::keyDown ? NSEventTypeKeyDown : NSEventTypeKeyUp, base,
                                      flags, time, window, NSString(host.text), NSString(host.textIgnoringModifiers),
                                      host.keyCode));
            break;
        // Window events act at once instead of going through the queue; focus makes the input
        // window key, so a window showing a sheet gives key to the sheet.
        case HostEventKind::windowMoved: hostWindow->hostDidMoveWindow(NSScreen::screenRectFromHostRect(host.frame)); break;
        case HostEventKind::windowCloseRequested: hostWindow->performClose(nullptr); break;
        case HostEventKind::windowFocused: window->makeKeyWindow(); break;
    }
}

bool NSApplication::isDraggableArea(BackendWindowId id, CGPoint location) {
    Ref<NSWindow> window(windowWithWindowNumber(static_cast<NSInteger>(id)));
    // Same flip of y as in handleHostEvent before asking the window.
    return window && window->isMovableAtPoint(NSMakePoint(location.x, window->frame().size.height - location.y));
}

void NSApplication::postEvent(NSEvent* event, bool atStart) {
    if (!event) return;
    // atStart puts the event before all queued ones, so it is sent or taken next.
    if (atStart) events_.push_front(Ref<NSEvent>(event));
    else events_.push_back(Ref<NSEvent>(event));
    sendQueuedEvents();
}

void NSApplication::enqueue(Ref<NSEvent> event) {
    events_.push_back(std::move(event));
    sendQueuedEvents();
}

// While someone waits in nextEventMatchingMask: the queue is theirs; the events they leave are
// sent once they are done.
void NSApplication::sendQueuedEvents() {
    // Returns at once while a nested wait owns the queue or a send is in progress; events posted
    // during a send are picked up by the loop below instead of recursing.
    if (eventWaiters_ > 0 || sending_) return;
    sending_ = true;
    // Clears sending_ on every exit, including when sendEvent throws.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{sending_};
    // Stops when a handler starts a nested wait or the application terminates; the remaining
    // events stay queued.
    while (!events_.empty() && eventWaiters_ == 0 && !terminated_) {
        Ref<NSEvent> event = std::move(events_.front());
        events_.pop_front();
        if (isMouseEvent(event->type()) && event->window()) {
            // mouseLocation_ is set in screen coordinates just before the event is sent.
            mouseLocation_ = event->window()->convertPointToScreen(event->locationInWindow());
        }
        sendEvent(event);
    }
}

Ref<NSEvent> NSApplication::takeEvent(NSEventMask mask, bool dequeue) {
    // The first event in queue order whose type bit is in the mask; earlier non-matching events
    // stay in place.
    auto it = std::find_if(events_.begin(), events_.end(), [mask](const Ref<NSEvent>& e) { return (mask & NSEventMaskFromType(e->type())) != 0; });
    if (it == events_.end()) return nullptr;
    Ref<NSEvent> event = *it;
    // Without dequeue the event stays queued, but mouseLocation_ is still updated.
    if (dequeue) events_.erase(it);
    if (isMouseEvent(event->type()) && event->window()) {
        mouseLocation_ = event->window()->convertPointToScreen(event->locationInWindow());
    }
    return event;
}

Ref<NSEvent> NSApplication::nextEventMatchingMask(NSEventMask mask, DispatchTime until, const NSString&, bool dequeue) {
    // An event already queued is answered without running the loop.
    if (Ref<NSEvent> event = takeEvent(mask, dequeue)) return event;
    Ref<NSEvent> found;
    // While eventWaiters_ is above zero, sendQueuedEvents leaves the queue alone; the guard lowers
    // the count on every exit.
    ++eventWaiters_;
    struct Leave {
        int& waiters;
        ~Leave() { --waiters; }
    } leave{eventWaiters_};
    // Wakes the loop when the time is up, so the wait ends even when nothing else happens.
    if (until != DispatchTime::distantFuture()) DispatchQueue::main()->asyncAfter(until, [] {});
    NSRunLoop::mainRunLoop().runUntil(
        [&] {
            found = takeEvent(mask, dequeue);
            // Matching events that enqueue adds during the nested run are found when runUntil
            // checks this condition.
            return found || terminated_ || DispatchTime::now() >= until;
        },
        kNoLimit);
    // Only the outermost waiter with no send in progress reschedules leftover events. It posts
    // them asynchronously because eventWaiters_ is still 1 here and drops to 0 only when leave is
    // destroyed on return; if a send is running, its own loop resumes them.
    if (eventWaiters_ == 1 && !sending_ && !events_.empty()) {
        DispatchQueue::main()->async([] { NSApp()->sendQueuedEvents(); });
    }
    return found;
}
