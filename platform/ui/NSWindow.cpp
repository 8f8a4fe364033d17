#include "platform/ui/NSWindow.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/detail/CairoContext.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSCursor.h"
#include "platform/ui/NSScreen.h"
#include "platform/ui/NSView.h"
#include "platform/ui/TrackingAreaRouter.h"
#include "platform/ui/WindowTitleBar.h"
#include "platform/ui/WindowRenderer.h"

namespace {

NSInteger nextWindowNumber() {
    static std::atomic<NSInteger> counter{0};
    return ++counter;
}

// Sends a delegate method taking one object when the delegate answers it.
void tellDelegate(NSObject* delegate, const char* selector, NSObject* argument) {
    objc::sendAction(sel_registerName(selector), delegate, argument);
}

// Tells a content view controller that its view goes on or off the screen (viewWillAppear,
// viewDidDisappear, ...), when it answers.
void tellContentController(NSResponder* controller, const char* selector) {
    const SEL sel = sel_registerName(selector);
    if (controller && controller->respondsToSelector(sel)) objc::send<void>(controller, sel);
}

// Whether the object's class has a mouseDown: of its own, not NSResponder's pass-on.
bool handlesMouseDown(NSObject* object) {
    static const SEL sel = sel_registerName("mouseDown:");
    return !(class_getMethodImplementation(object_getClass(object), sel) ==
             class_getMethodImplementation(NSResponder::staticClass(), sel));
}

}  // namespace

// ---- making ---------------------------------------------------------------------------------

NSWindow::NSWindow()
    : NSWindow(CGRectZero,
               NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable,
               NSBackingStoreBuffered, false) {}

NSWindow::NSWindow(NSRect contentRect, NSWindowStyleMask style, NSBackingStoreType, bool)
    : styleMask_(style), windowNumber_(nextWindowNumber()), backgroundColor_(NSColor::colorWithWhite(0.93, 1)) {
    frame_ = frameRectForContentRect(contentRect);
    layOutTitleBar();
    setContentView(make<NSView>());
    NSApp()->windowDidInit(this);
}

NSWindow::~NSWindow() {
    if (hostWindowCreated_) NSApp()->backend().destroyWindow(static_cast<BackendWindowId>(windowNumber_));
}

void NSWindow::initWithContentRectImpl(NSRect contentRect, NSWindowStyleMask style, NSBackingStoreType, bool) {
    setStyleMask(style);
    setFrame(frameRectForContentRect(contentRect), false);
}

// ---- geometry -------------------------------------------------------------------------------

NSRect NSWindow::contentRectForFrameRect(NSRect frame) const {
    if (!(styleMask_ & NSWindowStyleMaskTitled)) return frame;
    return NSMakeRect(frame.origin.x, frame.origin.y, frame.size.width, std::max<CGFloat>(0, frame.size.height - titleBarHeight));
}

NSRect NSWindow::frameRectForContentRect(NSRect content) const {
    if (!(styleMask_ & NSWindowStyleMaskTitled)) return content;
    return NSMakeRect(content.origin.x, content.origin.y, content.size.width, content.size.height + titleBarHeight);
}

void NSWindow::setFrameImpl(NSRect frame, bool display) { applyFrame(frame, display, true); }

void NSWindow::setFrameAnimateImpl(NSRect frame, bool display, bool) { setFrame(frame, display); }

void NSWindow::setFrameOrigin(NSPoint origin) { setFrame(NSRect{origin, frame_.size}, false); }

void NSWindow::setContentSize(NSSize size) {
    NSRect f = frameRectForContentRect(NSRect{CGPointZero, size});
    f.origin = NSMakePoint(frame_.origin.x, CGRectGetMaxY(frame_) - f.size.height);
    setFrame(f, false);
    if (auto parent = sheetParent()) parent->placeSheet(this);
}

void NSWindow::setStyleMask(NSWindowStyleMask mask) {
    styleMask_ = mask;
    layOutTitleBar();
    if (titleBar_) titleBar_->enableButtonsForStyle(mask);
    if (contentView_) contentView_->setFrame(NSRect{CGPointZero, contentRectForFrameRect(frame_).size});
    setViewsNeedDisplay(true);
}

// Child windows move with the window; sheets stay attached below its title bar.
void NSWindow::applyFrame(NSRect frame, bool display, bool tellHost) {
    const NSRect old = frame_;
    if (frame == old) return;
    Ref<NSWindow> keep(this);
    frame_ = frame;
    layOutTitleBar();
    if (contentView_) contentView_->setFrame(NSRect{CGPointZero, contentRectForFrameRect(frame).size});
    if (tellHost && hostWindowCreated_) {
        NSApp()->backend().setWindowFrame(static_cast<BackendWindowId>(windowNumber_), hostFrame());
    }
    const CGFloat dx = frame.origin.x - old.origin.x, dy = frame.origin.y - old.origin.y;
    if (dx != 0 || dy != 0) {
        for (const auto& child : std::vector(childWindows_)) {
            child->setFrameOrigin(NSMakePoint(child->frame_.origin.x + dx, child->frame_.origin.y + dy));
        }
        tellDelegate(delegate(), "windowDidMove:", nullptr);
    }
    for (const auto& sheet : std::vector(sheets_)) placeSheet(sheet);
    if (frame.size != old.size) {
        setViewsNeedDisplay(true);
        tellDelegate(delegate(), "windowDidResize:", nullptr);
    }
    if (display) displayIfNeeded();
}

// A bar is aimed at the window once, when made: frame changes keep an application's targets.
void NSWindow::layOutTitleBar() {
    if (!(styleMask_ & NSWindowStyleMaskTitled)) {
        if (titleBar_) titleBar_->attachToWindow(nullptr);
        titleBar_ = nullptr;
        return;
    }
    if (!titleBar_) {
        titleBar_ = make<WindowTitleBar>();
        titleBar_->setNextResponder(this);
        titleBar_->attachToWindow(this);
        titleBar_->enableButtonsForStyle(styleMask_);
    }
    const CGFloat contentHeight = contentRectForFrameRect(frame_).size.height;
    titleBar_->setFrame(NSMakeRect(0, contentHeight, frame_.size.width, titleBarHeight));
}

NSRect NSWindow::hostFrame() const { return NSScreen::hostRectFromScreenRect(frame_); }

Ref<NSScreen> NSWindow::screen() const {
    Ref<NSScreen> best;
    CGFloat bestArea = 0;
    for (const auto& s : NSScreen::screens()) {
        const NSRect overlap = CGRectIntersection(s->frame(), frame_);
        const CGFloat area = overlap.size.width * overlap.size.height;
        if (area > bestArea) best = s, bestArea = area;
    }
    return best ? best : NSScreen::mainScreen();
}

NSPoint NSWindow::convertPointToScreen(NSPoint p) const { return NSMakePoint(p.x + frame_.origin.x, p.y + frame_.origin.y); }
NSPoint NSWindow::convertPointFromScreen(NSPoint p) const { return NSMakePoint(p.x - frame_.origin.x, p.y - frame_.origin.y); }
NSRect NSWindow::convertRectToScreen(NSRect r) const { return NSRect{convertPointToScreen(r.origin), r.size}; }
NSRect NSWindow::convertRectFromScreen(NSRect r) const { return NSRect{convertPointFromScreen(r.origin), r.size}; }

NSString NSWindow::titleImpl() { return title_; }

void NSWindow::setTitleImpl(NSString title) {
    title_ = std::move(title);
    if (hostWindowCreated_) {
        NSApp()->backend().setWindowTitle(static_cast<BackendWindowId>(windowNumber_), title_.UTF8String());
    }
    if (styleMask_ & NSWindowStyleMaskTitled) setViewsNeedDisplay(true);
}

// ---- content --------------------------------------------------------------------------------

NSView* NSWindow::contentView() const { return contentView_.get(); }

void NSWindow::setContentView(NSView* view) {
    if (view == contentView_.get()) return;
    Ref<NSView> keep(view);
    if (Ref<NSView> old = std::move(contentView_)) {
        old->setWindow(nullptr);
        if (old->nextResponder().get() == this || old->nextResponder().get() == contentViewController_.get()) {
            old->setNextResponder(nullptr);
        }
    }
    mouseDownView_ = nullptr;
    if (view) {
        view->removeFromSuperview();
        contentView_ = view;
        view->setFrame(NSRect{CGPointZero, contentRectForFrameRect(frame_).size});
        view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        view->setNextResponder(contentViewController_ ? contentViewController_.get() : static_cast<NSResponder*>(this));
        view->setWindow(this);
    }
    setViewsNeedDisplay(true);
}

void NSWindow::setContentViewController(NSResponder* controller) {
    static const SEL viewSel = sel_registerName("view");
    if (controller == contentViewController_.get()) return;
    if (controller && !controller->respondsToSelector(viewSel)) {
        throw std::invalid_argument(std::string("NSWindow::setContentViewController: ") +
                                    object_getClassName(controller) + " has no view method");
    }
    // The replaced controller is released when `previous` goes, after its view left the window.
    Ref<NSResponder> previous = std::move(contentViewController_);
    if (visible_) tellContentController(previous, "viewWillDisappear");
    contentViewController_ = controller;
    if (controller) {
        NSView* view = objc::send<NSView*>(controller, viewSel);
        if (visible_) tellContentController(controller, "viewWillAppear");
        if (view == contentView_.get()) {
            view->setNextResponder(controller);
        } else {
            setContentView(view);
        }
        controller->setNextResponder(this);
    }
    if (visible_) {
        tellContentController(previous, "viewDidDisappear");
        tellContentController(controller, "viewDidAppear");
    }
}

NSButton* NSWindow::standardWindowButton(NSWindowButton kind) const {
    return titleBar_ ? titleBar_->button(kind) : nullptr;
}

// ---- on screen ------------------------------------------------------------------------------

void NSWindow::createHostWindow() {
    BackendWindowSpec spec;
    spec.frame = hostFrame();
    spec.title = title_.UTF8String();
    Ref<NSWindow> parent = sheetParent() ? sheetParent() : parentWindow();
    spec.role = sheetParent() ? BackendWindowRole::sheet : parentWindow() ? BackendWindowRole::child : BackendWindowRole::normal;
    spec.parent = parent ? static_cast<BackendWindowId>(parent->windowNumber_) : 0;
    spec.opaque = opaque_;
    spec.hasShadow = hasShadow_;
    spec.level = level_;
    NSApp()->backend().createWindow(static_cast<BackendWindowId>(windowNumber_), spec);
    hostWindowCreated_ = true;
}

void NSWindow::orderIn() {
    Ref<NSWindow> keep(this);
    Ref<NSResponder> controller = contentViewController_;
    if (!visible_) tellContentController(controller, "viewWillAppear");
    layoutIfNeeded();
    if (!hostWindowCreated_) createHostWindow();
    const bool wasVisible = visible_;
    visible_ = true;
    NSApp()->backend().setWindowVisible(static_cast<BackendWindowId>(windowNumber_), true);
    NSApp()->windowDidOrderIn(this);
    for (const auto& child : std::vector(childWindows_)) {
        if (!child->visible_) child->orderIn();
    }
    if (!wasVisible && contentView_) {
        contentView_->setNeedsDisplay(true);
        noteTrackingAreasNeedUpdate(contentView_);
    }
    setViewsNeedDisplay(true);
    if (!wasVisible) tellContentController(controller, "viewDidAppear");
}

void NSWindow::orderFrontImpl(NSObject*) { orderIn(); }

void NSWindow::makeKeyAndOrderFrontImpl(NSObject*) {
    orderIn();
    makeKeyWindow();
    if (canBecomeMainWindow()) makeMainWindow();
}

void NSWindow::orderOutImpl(NSObject*) { takeOffScreen(); }

void NSWindow::takeOffScreen() {
    if (!visible_) return;
    Ref<NSWindow> keep(this);
    Ref<NSResponder> controller = contentViewController_;
    tellContentController(controller, "viewWillDisappear");
    visible_ = false;
    mouseDownView_ = nullptr;
    for (const auto& child : std::vector(childWindows_)) child->takeOffScreen();
    if (hostWindowCreated_) NSApp()->backend().setWindowVisible(static_cast<BackendWindowId>(windowNumber_), false);
    NSApp()->windowDidOrderOut(this);
    tellContentController(controller, "viewDidDisappear");
}

void NSWindow::performCloseImpl(NSObject*) {
    static const SEL shouldClose = sel_registerName("windowShouldClose:");
    Ref<NSObject> d = delegate();
    if (d && d->respondsToSelector(shouldClose) && !objc::send<bool>(d, shouldClose, static_cast<NSObject*>(this))) {
        return;
    }
    close();
}

void NSWindow::closeImpl() {
    Ref<NSWindow> keep(this);
    tellDelegate(delegate(), "windowWillClose:", nullptr);
    for (const auto& sheet : std::vector(sheets_)) endSheet(sheet, NSModalResponseStop);
    queuedSheets_.clear();
    if (auto parent = sheetParent()) parent->endSheet(this, NSModalResponseStop);
    if (auto parent = parentWindow()) parent->removeChildWindow(this);
    for (const auto& child : std::vector(childWindows_)) {
        child->takeOffScreen();
        removeChildWindow(child);
    }
    takeOffScreen();
    if (hostWindowCreated_) {
        NSApp()->backend().destroyWindow(static_cast<BackendWindowId>(windowNumber_));
        hostWindowCreated_ = false;
    }
}

void NSWindow::miniaturizeImpl(NSObject*) {
    if (hostWindowCreated_) NSApp()->backend().minimizeWindow(static_cast<BackendWindowId>(windowNumber_));
}

void NSWindow::zoomImpl(NSObject*) {
    if (zoomed_) {
        zoomed_ = false;
        setFrame(unzoomedFrame_, true);
        return;
    }
    Ref<NSScreen> s = screen();
    if (!s) return;
    unzoomedFrame_ = frame_;
    zoomed_ = true;
    setFrame(s->visibleFrame(), true);
}

void NSWindow::setBackgroundColor(NSColor* color) {
    backgroundColor_ = color;
    setViewsNeedDisplay(true);
}

void NSWindow::setLevel(NSWindowLevel level) {
    level_ = level;
    if (visible_) NSApp()->updateWindowOrder();
}

void NSWindow::backendDidChange() {
    hostWindowCreated_ = false;
    if (!visible_) return;
    createHostWindow();
    NSApp()->backend().setWindowVisible(static_cast<BackendWindowId>(windowNumber_), true);
    setViewsNeedDisplay(true);
}

// ---- key and main ---------------------------------------------------------------------------

bool NSWindow::isKeyWindow() const { return NSApp()->keyWindow() == this; }
bool NSWindow::isMainWindow() const { return NSApp()->mainWindow() == this; }

void NSWindow::makeKeyWindow() {
    if (canBecomeKeyWindow()) NSApp()->setKeyWindow(this);
}

void NSWindow::makeMainWindow() {
    if (canBecomeMainWindow()) NSApp()->setMainWindow(this);
}

bool NSWindow::canBecomeKeyWindowImpl() {
    return (styleMask_ & (NSWindowStyleMaskTitled | NSWindowStyleMaskResizable)) != 0;
}

bool NSWindow::canBecomeMainWindowImpl() {
    return visible_ && (styleMask_ & NSWindowStyleMaskTitled) && !isSheet();
}

// Key and main windows draw their title bars differently.
void NSWindow::becomeKeyWindowImpl() { setViewsNeedDisplay(true); }
void NSWindow::resignKeyWindowImpl() { setViewsNeedDisplay(true); }
void NSWindow::becomeMainWindowImpl() {}
void NSWindow::resignMainWindowImpl() {}

// ---- moving by the mouse --------------------------------------------------------------------

bool NSWindow::isMovableByWindowBackgroundImpl() { return movableByWindowBackground_; }
void NSWindow::setMovableByWindowBackgroundImpl(bool movable) { movableByWindowBackground_ = movable; }

bool NSWindow::isMovableAtPoint(NSPoint point) {
    if (!NSPointInRect(point, NSRect{CGPointZero, frame_.size})) return false;
    const NSSize content = contentRectForFrameRect(frame_).size;
    // The title bar drags the window everywhere but on its buttons.
    if (titleBar_ && point.y >= content.height) {
        Ref<NSView> onBar(titleBar_->hitTest(point));
        return !onBar || onBar == titleBar_;
    }
    if (!sheets_.empty() || !contentView_) return false;
    layoutIfNeeded();
    Ref<NSView> hit(contentView_->hitTest(point));
    if (!hit) return false;
    for (Ref<NSView> v = hit; v; v = v->superview()) {
        if (v->mouseDownCanMoveWindow()) return true;
        if (handlesMouseDown(v)) return false;
        if (v == contentView_) break;
    }
    return isMovableByWindowBackground();
}

// ---- child windows --------------------------------------------------------------------------

void NSWindow::addChildWindow(NSWindow* child, NSWindowOrderingMode place) {
    if (!child || child == this || place == NSWindowOut) return;
    Ref<NSWindow> keep(child);
    if (auto previous = child->parentWindow()) previous->removeChildWindow(child);
    childWindows_.push_back(keep);
    child->parentWindow_ = this;
    child->childPlace_ = place;
    if (visible_) child->orderIn();
}

void NSWindow::removeChildWindow(NSWindow* child) {
    if (!child) return;
    if (std::erase(childWindows_, Ref<NSWindow>(child)) == 0) return;
    child->parentWindow_ = nullptr;
    if (child->visible_) NSApp()->updateWindowOrder();
}

// ---- sheets ---------------------------------------------------------------------------------

void NSWindow::beginSheet(NSWindow* sheet, SheetHandler handler) {
    if (!sheet || sheet == this) return;
    if (!sheets_.empty()) {
        queuedSheets_.emplace_back(Ref<NSWindow>(sheet), std::move(handler));
        return;
    }
    showSheet(sheet, std::move(handler));
}

void NSWindow::beginCriticalSheet(NSWindow* sheet, SheetHandler handler) {
    if (!sheet || sheet == this) return;
    showSheet(sheet, std::move(handler));
}

void NSWindow::showSheet(NSWindow* sheet, SheetHandler handler) {
    Ref<NSWindow> keep(sheet);
    sheets_.push_back(keep);
    sheet->sheetParent_ = this;
    sheet->sheetHandler_ = std::move(handler);
    mouseDownView_ = nullptr;
    placeSheet(sheet);
    if (visible_) {
        sheet->orderIn();
        sheet->makeKeyWindow();
    }
}

// Centred horizontally, its top at the bottom of the title bar.
void NSWindow::placeSheet(NSWindow* sheet) {
    const NSRect content = contentRectForFrameRect(frame_);
    const NSSize size = sheet->frame_.size;
    const NSRect placed = NSMakeRect(frame_.origin.x + (frame_.size.width - size.width) / 2,
                                     CGRectGetMaxY(content) - size.height, size.width, size.height);
    sheet->applyFrame(placed, false, true);
}

void NSWindow::endSheet(NSWindow* sheet) { endSheet(sheet, NSModalResponseStop); }

void NSWindow::endSheet(NSWindow* sheet, NSModalResponse code) {
    if (!sheet) return;
    Ref<NSWindow> keep(sheet);
    SheetHandler handler;
    auto queued = std::find_if(queuedSheets_.begin(), queuedSheets_.end(), [&](const auto& q) { return q.first == keep; });
    if (queued != queuedSheets_.end()) {
        handler = std::move(queued->second);
        queuedSheets_.erase(queued);
    } else {
        if (std::erase(sheets_, keep) == 0) return;
        handler = std::move(sheet->sheetHandler_);
        sheet->sheetParent_ = nullptr;
        sheet->takeOffScreen();
        if (visible_) {
            if (!sheets_.empty()) sheets_.back()->makeKeyWindow();
            else makeKeyWindow();
        }
    }
    if (handler) {
        DispatchQueue::main()->async([handler = std::move(handler), code] { handler(code); });
    }
    if (sheets_.empty() && !queuedSheets_.empty()) {
        auto [next, nextHandler] = std::move(queuedSheets_.front());
        queuedSheets_.erase(queuedSheets_.begin());
        showSheet(next, std::move(nextHandler));
    }
}

// ---- responders -----------------------------------------------------------------------------

Ref<NSResponder> NSWindow::firstResponder() const {
    Ref<NSResponder> r = firstResponder_.lock();
    return r ? r : Ref<NSResponder>(const_cast<NSWindow*>(this));
}

bool NSWindow::makeFirstResponder(NSResponder* responder) {
    NSResponder* target = responder ? responder : this;
    Ref<NSResponder> current = firstResponder();
    if (current.get() == target) return true;
    if (current.get() != this && !current->resignFirstResponder()) return false;
    firstResponder_ = nullptr;
    if (responder && responder != this && (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder())) {
        return false;
    }
    if (target != this) firstResponder_ = target;
    return true;
}

// ---- events ---------------------------------------------------------------------------------

void NSWindow::noteTrackingAreasNeedUpdate(NSView* view) {
    if (!view || view->trackingAreasNeedUpdate()) return;
    view->setTrackingAreasNeedUpdate(true);
    trackingUpdates_.push_back(view);
}

// updateTrackingAreas may move views again; those are updated in the next pass. The bound keeps
// two views that keep moving each other from stalling event routing.
void NSWindow::updatePendingTrackingAreas() {
    for (int pass = 0; pass < 8 && !trackingUpdates_.empty(); ++pass) {
        const auto views = std::exchange(trackingUpdates_, {});
        for (const auto& weak : views) {
            Ref<NSView> view = weak.lock();
            if (!view || !view->trackingAreasNeedUpdate()) continue;
            view->setTrackingAreasNeedUpdate(false);
            if (view->window().get() == this) view->updateTrackingAreas();
        }
    }
}

void NSWindow::routeToTrackingAreas(NSEvent* event, bool dragging, bool outside) {
    TrackingAreaRouter::route(this, event, dragging, outside,
                              previousMouseLocationKnown_ ? &previousMouseLocation_ : nullptr);
}

void NSWindow::routeMouseDown(NSEvent* event) {
    if (!isKeyWindow() && canBecomeKeyWindow()) {
        orderFront(nullptr);
        makeKeyWindow();
        if (canBecomeMainWindow()) makeMainWindow();
    }
    const NSPoint location = event->locationInWindow();
    Ref<NSView> hit;
    if (titleBar_ && NSPointInRect(location, titleBar_->frame())) {
        hit = titleBar_->hitTest(location);
    } else if (contentView_) {
        hit = contentView_->hitTest(location);
    }
    mouseDownView_ = hit;
    mouseButtonDown_ = true;
    if (!hit) return;
    if (hit->acceptsFirstResponder()) makeFirstResponder(hit);
    if (event->type() == NSEventTypeRightMouseDown) hit->rightMouseDown(event);
    else hit->mouseDown(event);
}

void NSWindow::sendEventImpl(NSEvent* event) {
    Ref<NSWindow> keep(this);
    const NSEventType type = event->type();
    const bool mouse = type == NSEventTypeLeftMouseDown || type == NSEventTypeLeftMouseUp ||
                       type == NSEventTypeRightMouseDown || type == NSEventTypeRightMouseUp ||
                       type == NSEventTypeLeftMouseDragged || type == NSEventTypeRightMouseDragged ||
                       type == NSEventTypeMouseMoved;
    if (mouse) {
        previousMouseLocation_ = mouseLocation_;
        previousMouseLocationKnown_ = mouseLocationKnown_;
        mouseLocation_ = event->locationInWindow();
        mouseLocationKnown_ = true;
    }
    // While a sheet is attached the sheet takes the window's input.
    if (!sheets_.empty()) {
        mouseDownView_ = nullptr;
        mouseButtonDown_ = false;
        return;
    }
    layoutIfNeeded();
    if (mouse || type == NSEventTypeMouseExited) updatePendingTrackingAreas();
    switch (type) {
        case NSEventTypeLeftMouseDown:
        case NSEventTypeRightMouseDown:
            routeToTrackingAreas(event, false, false);
            routeMouseDown(event);
            break;
        case NSEventTypeLeftMouseDragged:
        case NSEventTypeRightMouseDragged:
            routeToTrackingAreas(event, true, false);
            if (mouseDownView_) {
                if (type == NSEventTypeRightMouseDragged) mouseDownView_->rightMouseDragged(event);
                else mouseDownView_->mouseDragged(event);
            }
            break;
        case NSEventTypeLeftMouseUp:
        case NSEventTypeRightMouseUp: {
            Ref<NSView> target = std::exchange(mouseDownView_, nullptr);
            mouseButtonDown_ = false;
            if (target) {
                if (type == NSEventTypeRightMouseUp) target->rightMouseUp(event);
                else target->mouseUp(event);
            }
            routeToTrackingAreas(event, false, false);
            break;
        }
        case NSEventTypeMouseMoved:
            // A tracking loop may have taken the up of the last press: no button is down now.
            mouseDownView_ = nullptr;
            mouseButtonDown_ = false;
            routeToTrackingAreas(event, false, false);
            break;
        case NSEventTypeMouseExited:
            // Tracking-area exits carry their area; one without is the mouse leaving the window.
            if (event->trackingArea()) {
                objc::sendAction(sel_registerName("mouseExited:"), event->trackingArea()->owner(), event);
            } else {
                routeToTrackingAreas(event, mouseButtonDown_, true);
            }
            break;
        case NSEventTypeMouseEntered:
        case NSEventTypeCursorUpdate:
            if (NSTrackingArea* area = event->trackingArea()) {
                const char* sel = type == NSEventTypeMouseEntered ? "mouseEntered:" : "cursorUpdate:";
                objc::sendAction(sel_registerName(sel), area->owner(), event);
            }
            break;
        case NSEventTypeScrollWheel:
            if (contentView_) {
                if (NSView* hit = contentView_->hitTest(event->locationInWindow())) hit->scrollWheel(event);
            }
            break;
        case NSEventTypeKeyDown: firstResponder()->keyDown(event); break;
        case NSEventTypeKeyUp: firstResponder()->keyUp(event); break;
        default: break;
    }
}

Ref<NSEvent> NSWindow::nextEventMatchingMask(NSEventMask mask, DispatchTime until, const NSString& mode, bool dequeue) {
    return NSApp()->nextEventMatchingMask(mask, until, mode, dequeue);
}

Ref<NSEvent> NSWindow::nextEventMatchingMask(NSEventMask mask) {
    return nextEventMatchingMask(mask, DispatchTime::distantFuture(), NSEventTrackingRunLoopMode, true);
}

// ---- drawing --------------------------------------------------------------------------------

void NSWindow::setViewsNeedDisplay(bool needed) {
    viewsNeedDisplay_ = needed;
    if (needed) scheduleDisplay();
}

// Drawing waits for the next turn of the main run loop, so that many changes make one frame.
void NSWindow::scheduleDisplay() {
    if (!visible_ || displayScheduled_) return;
    displayScheduled_ = true;
    Weak<NSWindow> weakSelf(this);
    DispatchQueue::main()->async([weakSelf] {
        if (Ref<NSWindow> window = weakSelf.lock()) {
            window->displayScheduled_ = false;
            window->displayIfNeeded();
        }
    });
}

void NSWindow::scheduleAnimationFrame() {
    if (animationFrameScheduled_) return;
    animationFrameScheduled_ = true;
    Weak<NSWindow> weakSelf(this);
    DispatchQueue::main()->asyncAfter(DispatchTime::now() + animationFrameInterval, [weakSelf] {
        if (Ref<NSWindow> window = weakSelf.lock()) {
            window->animationFrameScheduled_ = false;
            window->setViewsNeedDisplay(true);
        }
    });
}

void NSWindow::displayIfNeeded() {
    if (viewsNeedDisplay_) display();
}

void NSWindow::layoutIfNeeded() {
    if (contentView_) contentView_->layoutSubtreeIfNeeded();
}

void NSWindow::display() {
    if (!visible_ || !hostWindowCreated_) return;
    Ref<NSWindow> keep(this);
    layoutIfNeeded();
    viewsNeedDisplay_ = false;
    renderAndPresent();
}

void NSWindow::renderAndPresent() {
    Ref<NSScreen> onScreen = screen();
    const CGFloat scale = onScreen ? onScreen->backingScaleFactor() : 1;
    bool animating = false;
    Ref<CGContext> bitmap = WindowRenderer::render(this, scale, &animating, std::move(spareFrame_));
    // Two bitmaps take turns: the last frame stays whole for the transitions that start from it.
    spareFrame_ = std::move(lastFrame_);
    lastFrame_ = bitmap;
    // Frames are asked for only while something moves: an idle window sleeps.
    if (animating) scheduleAnimationFrame();
    if (!bitmap) return;
    // The backend reads the bitmap in place: a frame is megabytes, and copying it cost more than
    // drawing it.
    cairo_surface_t* target = cairo_get_target(graphics::cairoOf(bitmap));
    cairo_surface_flush(target);
    BackendPixels pixels;
    pixels.argb = cairo_image_surface_get_data(target);
    pixels.width = bitmap->pixelsWide();
    pixels.height = bitmap->pixelsHigh();
    pixels.stride = cairo_image_surface_get_stride(target);
    pixels.scale = scale;
    NSApp()->backend().presentWindow(static_cast<BackendWindowId>(windowNumber_), pixels);
}

void NSWindow::hostDidMoveWindow(NSRect frame) { applyFrame(frame, false, false); }
