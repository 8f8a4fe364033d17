/*
 * Implements the window: its frame with a title bar on top of the content area, its content view
 * and controller, and its backend host window keyed by windowNumber_. Ordering in creates the host
 * window before showing it, and ordering out hides it. Close ends sheets, detaches children and
 * destroys the host window. Sheets have no host window and forward redraw requests to the window
 * that hosts them. Redraws are coalesced through viewsNeedDisplay_ and displayScheduled_, run on
 * the main queue, and spaced by animationFrameInterval after lastPresent_. Rendering alternates
 * between two bitmaps that are handed to the backend in place.
 */
#include "platform/ui/NSWindow.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/detail/CairoContext.h"
#include "platform/ui/NSAccessibility.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSScreen.h"
#include "platform/ui/NSView.h"
#include "platform/ui/WindowTitleBar.h"
#include "platform/ui/WindowRenderer.h"

OBJC_CLASS_IMPLEMENTATION(NSWindow);
OBJC_MAIN_THREAD_ONLY(NSWindow);

namespace {

// Numbers start at 1 and only increase, so 0 never names a window; createHostWindow uses 0 as "no
// parent".
NSInteger nextWindowNumber() {
    static std::atomic<NSInteger> counter{0};
    return ++counter;
}

// Sends a delegate method taking one object when the delegate answers it.
void tellDelegate(NSObject* delegate, const char* selector, NSObject* argument) {
    objc::sendActionIfResponds(sel_registerName(selector), delegate, argument);
}

// Tells a content view controller that its view goes on or off the screen (viewWillAppear,
// viewDidDisappear, ...), when it answers.
void tellContentController(NSResponder* controller, const char* selector) {
    const SEL sel = sel_registerName(selector);
    // A null controller, or one that does not answer the selector, gets nothing.
    if (controller && controller->respondsToSelector(sel)) objc::send<void>(controller, sel);
}

}  // namespace

// ---- making ---------------------------------------------------------------------------------

NSWindow::NSWindow()
    : NSWindow(CGRectZero,
               NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable,
               NSBackingStoreBuffered, false) {}

// The backing type and defer flag are ignored. frame_ must be set before layOutTitleBar and
// setContentView, because both size their views from it.
NSWindow::NSWindow(NSRect contentRect, NSWindowStyleMask style, NSBackingStoreType, bool)
    : styleMask_(style), windowNumber_(nextWindowNumber()), backgroundColor_(NSColor::colorWithWhite(0.93, 1)) {
    frame_ = frameRectForContentRect(contentRect);
    layOutTitleBar();
    setContentView(make<NSView>());
    NSApp()->windowDidInit(this);
}

NSWindow::~NSWindow() {
    // Only a window whose host window exists asks the backend to destroy it.
    if (hostWindowCreated_) NSApp()->backend().destroyWindow(static_cast<BackendWindowId>(windowNumber_));
}

void NSWindow::initWithContentRectImpl(NSRect contentRect, NSWindowStyleMask style, NSBackingStoreType, bool) {
    // The style is set first, so the frame computed next uses the new mask's title bar height.
    setStyleMask(style);
    setFrame(frameRectForContentRect(contentRect), false);
}

// ---- geometry -------------------------------------------------------------------------------

NSRect NSWindow::contentRectForFrameRect(NSRect frame) const {
    // Borderless windows have frame and content equal. For a titled frame 100 high the content is
    // 72 high; a frame 20 high clamps the content height to 0.
    if (!(styleMask_ & NSWindowStyleMaskTitled)) return frame;
    return NSMakeRect(frame.origin.x, frame.origin.y, frame.size.width, std::max<CGFloat>(0, frame.size.height - titleBarHeight));
}

NSRect NSWindow::frameRectForContentRect(NSRect content) const {
    if (!(styleMask_ & NSWindowStyleMaskTitled)) return content;
    // Titled content 200 high needs a frame 228 high, with the same origin.
    return NSMakeRect(content.origin.x, content.origin.y, content.size.width, content.size.height + titleBarHeight);
}

// Frames set by the application are passed on to the host window.
void NSWindow::setFrameImpl(NSRect frame, bool display) { applyFrame(frame, display, true); }

// The animate flag is dropped.
void NSWindow::setFrameAnimateImpl(NSRect frame, bool display, bool) { setFrame(frame, display); }

void NSWindow::setFrameOrigin(NSPoint origin) { setFrame(NSRect{origin, frame_.size}, false); }

void NSWindow::setContentSize(NSSize size) {
    NSRect f = frameRectForContentRect(NSRect{CGPointZero, size});
    // Keeps the top edge. With a frame at y 100 and height 228 (top at 328), content of height 100
    // gives a frame 128 high at y 200.
    f.origin = NSMakePoint(frame_.origin.x, CGRectGetMaxY(frame_) - f.size.height);
    setFrame(f, false);
    // A sheet that changed size is re-placed in its parent.
    if (auto parent = sheetParent()) parent->placeSheet(this);
}

void NSWindow::setStyleMask(NSWindowStyleMask mask) {
    styleMask_ = mask;
    layOutTitleBar();
    if (titleBar_) titleBar_->enableButtonsForStyle(mask);
    // The frame stays put, so adding or removing the title bar grows or shrinks the content area.
    if (contentView_) contentView_->setFrame(NSRect{CGPointZero, contentRectForFrameRect(frame_).size});
    setViewsNeedDisplay(true);
}

// Child windows move with the window; sheets stay attached below its title bar.
void NSWindow::applyFrame(NSRect frame, bool display, bool tellHost) {
    const NSRect old = frame_;
    // An unchanged frame returns before any delegate message or redraw.
    if (frame == old) return;
    // Holds the window alive while delegates and children are called back.
    Ref<NSWindow> keep(this);
    frame_ = frame;
    layOutTitleBar();
    if (contentView_) contentView_->setFrame(NSRect{CGPointZero, contentRectForFrameRect(frame).size});
    if (tellHost && hostWindowCreated_) {
        NSApp()->backend().setWindowFrame(static_cast<BackendWindowId>(windowNumber_), hostFrame());
    }
    const CGFloat dx = frame.origin.x - old.origin.x, dy = frame.origin.y - old.origin.y;
    if (dx != 0 || dy != 0) {
        // Iterates a copy so that children added or removed during the callbacks do not disturb
        // the loop.
        for (const auto& child : std::vector(childWindows_)) {
            // Each child moves by the same offset; its own applyFrame tells its host window.
            child->setFrameOrigin(NSMakePoint(child->frame_.origin.x + dx, child->frame_.origin.y + dy));
        }
        tellDelegate(delegate(), "windowDidMove:", nullptr);
    }
    // Sheets are re-placed on every change, whether the window moved or was resized.
    for (const auto& sheet : std::vector(sheets_)) placeSheet(sheet);
    if (frame.size != old.size) {
        setViewsNeedDisplay(true);
        tellDelegate(delegate(), "windowDidResize:", nullptr);
    }
    if (display) displayIfNeeded();
}

// A bar is aimed at the window once, when made: frame changes keep an application's targets.
void NSWindow::layOutTitleBar() {
    // An untitled style detaches and drops any existing bar.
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
    // In base coordinates the bar sits just above the content. A frame 300 by 228 puts it at (0,
    // 200, 300, 28).
    const CGFloat contentHeight = contentRectForFrameRect(frame_).size.height;
    titleBar_->setFrame(NSMakeRect(0, contentHeight, frame_.size.width, titleBarHeight));
}

NSRect NSWindow::hostFrame() const { return NSScreen::hostRectFromScreenRect(frame_); }

Ref<NSScreen> NSWindow::screen() const {
    Ref<NSScreen> best;
    CGFloat bestArea = 0;
    // Picks the screen with the largest overlap; on ties the earlier screen wins, because the
    // comparison is strict.
    for (const auto& s : NSScreen::screens()) {
        const NSRect overlap = CGRectIntersection(s->frame(), frame_);
        const CGFloat area = overlap.size.width * overlap.size.height;
        if (area > bestArea) best = s, bestArea = area;
    }
    // A window overlapping no screen reports the main screen.
    return best ? best : NSScreen::mainScreen();
}

// Base and screen coordinates differ only by the frame origin. With the origin at (100, 50), the
// base point (10, 10) is (110, 60) on screen; sizes are unchanged.
NSPoint NSWindow::convertPointToScreen(NSPoint p) const { return NSMakePoint(p.x + frame_.origin.x, p.y + frame_.origin.y); }
NSPoint NSWindow::convertPointFromScreen(NSPoint p) const { return NSMakePoint(p.x - frame_.origin.x, p.y - frame_.origin.y); }
NSRect NSWindow::convertRectToScreen(NSRect r) const { return NSRect{convertPointToScreen(r.origin), r.size}; }
NSRect NSWindow::convertRectFromScreen(NSRect r) const { return NSRect{convertPointFromScreen(r.origin), r.size}; }

NSString NSWindow::titleImpl() { return title_; }

void NSWindow::setTitleImpl(NSString title) {
    title_ = std::move(title);
    // Before the host window exists only title_ changes; createHostWindow sends it later.
    if (hostWindowCreated_) {
        NSApp()->backend().setWindowTitle(static_cast<BackendWindowId>(windowNumber_), title_.UTF8String());
    }
    // Only the title bar draws the title, so untitled windows skip the redraw.
    if (styleMask_ & NSWindowStyleMaskTitled) setViewsNeedDisplay(true);
    NSAccessibilityPostNotification(this, NSAccessibilityTitleChangedNotification);
}

// ---- content --------------------------------------------------------------------------------

NSView* NSWindow::contentView() const { return contentView_.get(); }

void NSWindow::setContentView(NSView* view) {
    if (view == contentView_.get()) return;
    // Holds the new view so it survives removeFromSuperview below.
    Ref<NSView> keep(view);
    if (Ref<NSView> old = std::move(contentView_)) {
        old->setWindow(nullptr);
        // The old view's next responder is cleared only when it still points at this window or its
        // controller, leaving any other chain intact.
        if (old->nextResponder().get() == this || old->nextResponder().get() == contentViewController_.get()) {
            old->setNextResponder(nullptr);
        }
    }
    // Drags still routed to a view that has left the window are dropped.
    mouseDownView_ = nullptr;
    if (view) {
        view->removeFromSuperview();
        contentView_ = view;
        view->setFrame(NSRect{CGPointZero, contentRectForFrameRect(frame_).size});
        view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        // Builds the chain view, then controller, then window; controller->window is set in
        // setContentViewController.
        view->setNextResponder(contentViewController_ ? contentViewController_.get() : static_cast<NSResponder*>(this));
        view->setWindow(this);
    }
    setViewsNeedDisplay(true);
    // The accessibility notification is posted only while the window is on screen.
    if (visible_) NSAccessibilityPostNotification(this, NSAccessibilityLayoutChangedNotification);
}

void NSWindow::setContentViewController(NSResponder* controller) {
    static const SEL viewSel = sel_registerName("view");
    if (controller == contentViewController_.get()) return;
    // The check runs before anything changes, so a throw leaves the window as it was.
    if (controller && !controller->respondsToSelector(viewSel)) {
        throw std::invalid_argument(std::string("NSWindow::setContentViewController: ") +
                                    object_getClassName(controller) + " has no view method");
    }
    // The replaced controller is released when `previous` goes, after its view left the window.
    Ref<NSResponder> previous = std::move(contentViewController_);
    // Disappear and appear messages go only to a window that is on screen.
    if (visible_) tellContentController(previous, "viewWillDisappear");
    contentViewController_ = controller;
    if (controller) {
        NSView* view = objc::send<NSView*>(controller, viewSel);
        if (visible_) tellContentController(controller, "viewWillAppear");
        // setContentView would return early for the same view without rewiring, so only the next
        // responder is changed here.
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
    // Nil when the window has no title bar.
    return titleBar_ ? titleBar_->button(kind) : nullptr;
}

// ---- on screen ------------------------------------------------------------------------------

void NSWindow::createHostWindow() {
    BackendWindowSpec spec;
    spec.frame = hostFrame();
    spec.title = title_.UTF8String();
    Ref<NSWindow> parent = parentWindow();
    // A window with a parent is made as the backend's child of the parent's host window; 0 stands
    // for no parent.
    spec.role = parent ? BackendWindowRole::child : BackendWindowRole::normal;
    spec.parent = parent ? static_cast<BackendWindowId>(parent->windowNumber_) : 0;
    spec.opaque = opaque_;
    spec.hasShadow = hasShadow_;
    spec.level = level_;
    NSApp()->backend().createWindow(static_cast<BackendWindowId>(windowNumber_), spec);
    hostWindowCreated_ = true;
}

void NSWindow::destroyHostWindow() {
    // Does nothing when there is no host window.
    if (!hostWindowCreated_) return;
    NSApp()->backend().destroyWindow(static_cast<BackendWindowId>(windowNumber_));
    hostWindowCreated_ = false;
}

NSWindow* NSWindow::hostingWindow() const {
    auto* w = const_cast<NSWindow*>(this);
    while (Ref<NSWindow> parent = w->sheetParent()) w = parent.get();
    return w;
}

NSWindow* NSWindow::inputWindow() const {
    auto* w = const_cast<NSWindow*>(this);
    while (NSWindow* sheet = w->attachedSheet()) w = sheet;
    return w;
}

void NSWindow::orderIn() {
    Ref<NSWindow> keep(this);
    Ref<NSResponder> controller = contentViewController_;
    // Controller messages fire only on the transition from hidden to visible, captured in
    // controller so a replacement midway does not change the recipient.
    if (!visible_) tellContentController(controller, "viewWillAppear");
    layoutIfNeeded();
    // Layout runs before the host window is made, and sheets never get one.
    if (!hostWindowCreated_ && !isSheet()) createHostWindow();
    const bool wasVisible = visible_;
    visible_ = true;
    // Calling this again on a visible window re-sends visibility and windowDidOrderIn but no
    // appear messages.
    if (hostWindowCreated_) NSApp()->backend().setWindowVisible(static_cast<BackendWindowId>(windowNumber_), true);
    NSApp()->windowDidOrderIn(this);
    for (const auto& child : std::vector(childWindows_)) {
        // Hidden child windows come on screen with their parent.
        if (!child->visible_) child->orderIn();
    }
    if (!wasVisible && contentView_) {
        contentView_->setNeedsDisplay(true);
        noteTrackingAreasNeedUpdate(contentView_);
    }
    setViewsNeedDisplay(true);
    // After the drawing is queued: what the bridge does about a new window (starting, at the first
    // one) comes after the window's first frame.
    if (!wasVisible) {
        NSAccessibilityPostNotification(this, isSheet() ? NSAccessibilitySheetCreatedNotification
                                                        : NSAccessibilityWindowCreatedNotification);
    }
    if (!wasVisible) tellContentController(controller, "viewDidAppear");
}

void NSWindow::orderFrontImpl(NSObject*) { orderIn(); }

void NSWindow::makeKeyAndOrderFrontImpl(NSObject*) {
    orderIn();
    // orderIn runs first because canBecomeMainWindow requires visible_.
    makeKeyWindow();
    if (canBecomeMainWindow()) makeMainWindow();
}

void NSWindow::orderOutImpl(NSObject*) { takeOffScreen(); }

void NSWindow::takeOffScreen() {
    // Returns early when already off screen, so the disappear messages and notifications go out
    // once per removal.
    if (!visible_) return;
    Ref<NSWindow> keep(this);
    Ref<NSResponder> controller = contentViewController_;
    tellContentController(controller, "viewWillDisappear");
    visible_ = false;
    mouseDownView_ = nullptr;
    // Child windows go off screen before this window's host window is hidden.
    for (const auto& child : std::vector(childWindows_)) child->takeOffScreen();
    if (hostWindowCreated_) NSApp()->backend().setWindowVisible(static_cast<BackendWindowId>(windowNumber_), false);
    NSApp()->windowDidOrderOut(this);
    NSAccessibilityPostNotification(this, isSheet() ? NSAccessibilitySheetClosedNotification : NSAccessibilityWindowDestroyedNotification);
    tellContentController(controller, "viewDidDisappear");
}

void NSWindow::performCloseImpl(NSObject*) {
    // Closing is what the close button does: one aimed somewhere else decides instead (the host's
    // close request and the button then behave alike).
    if (NSButton* button = standardWindowButton(NSWindowCloseButton);
        button && button->isEnabled() && (button->target().get() != this || button->action() != objcSel_performClose())) {
        button->performClick(this);
        return;
    }
    static const SEL shouldClose = sel_registerName("windowShouldClose:");
    Ref<NSObject> d = delegate();
    // A delegate answering NO to windowShouldClose: stops the close.
    if (d && d->respondsToSelector(shouldClose) && !objc::send<bool>(d, shouldClose, static_cast<NSObject*>(this))) {
        return;
    }
    close();
}

void NSWindow::closeImpl() {
    Ref<NSWindow> keep(this);
    tellDelegate(delegate(), "windowWillClose:", nullptr);
    // Iterates a copy, since endSheet removes from sheets_. Queued sheets that were never shown
    // are dropped next.
    for (const auto& sheet : std::vector(sheets_)) endSheet(sheet, NSModalResponseStop);
    queuedSheets_.clear();
    // A window that is itself a sheet is ended in its parent, then detached from any parent
    // window.
    if (auto parent = sheetParent()) parent->endSheet(this, NSModalResponseStop);
    if (auto parent = parentWindow()) parent->removeChildWindow(this);
    for (const auto& child : std::vector(childWindows_)) {
        child->takeOffScreen();
        removeChildWindow(child);
    }
    takeOffScreen();
    // The host window is destroyed only after the window is off screen.
    destroyHostWindow();
}

void NSWindow::miniaturizeImpl(NSObject*) {
    // A window without a host window is not minimized.
    if (hostWindowCreated_) NSApp()->backend().minimizeWindow(static_cast<BackendWindowId>(windowNumber_));
}

void NSWindow::zoomImpl(NSObject*) {
    // A zoomed window returns to the frame saved when it was zoomed.
    if (zoomed_) {
        zoomed_ = false;
        setFrame(unzoomedFrame_, true);
        return;
    }
    Ref<NSScreen> s = screen();
    // With no screen nothing changes and the window stays unzoomed.
    if (!s) return;
    unzoomedFrame_ = frame_;
    zoomed_ = true;
    setFrame(s->visibleFrame(), true);
}

Ref<NSColor> NSWindow::backgroundColorImpl() { return backgroundColor_; }

void NSWindow::setBackgroundColorImpl(NSColor* color) {
    backgroundColor_ = color;
    setViewsNeedDisplay(true);
}

void NSWindow::setLevel(NSWindowLevel level) {
    level_ = level;
    // Only a visible window asks the application to reorder.
    if (visible_) NSApp()->updateWindowOrder();
}

void NSWindow::backendDidChange() {
    // The old backend's host window is treated as gone. A hidden window gets a new one at its next
    // orderIn.
    hostWindowCreated_ = false;
    if (!visible_ || isSheet()) return;
    createHostWindow();
    NSApp()->backend().setWindowVisible(static_cast<BackendWindowId>(windowNumber_), true);
    setViewsNeedDisplay(true);
}

// ---- key and main ---------------------------------------------------------------------------

bool NSWindow::isKeyWindow() const { return NSApp()->keyWindow() == this; }
bool NSWindow::isMainWindow() const { return NSApp()->mainWindow() == this; }

void NSWindow::makeKeyWindow() {
    // The call is silently ignored when the window cannot become key.
    if (canBecomeKeyWindow()) NSApp()->setKeyWindow(this);
}

void NSWindow::makeMainWindow() {
    if (canBecomeMainWindow()) NSApp()->setMainWindow(this);
}

bool NSWindow::canBecomeKeyWindowImpl() {
    // Titled or resizable masks qualify; with neither bit set the window cannot become key.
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

// ---- drawing --------------------------------------------------------------------------------

void NSWindow::setViewsNeedDisplay(bool needed) {
    // A sheet is drawn with the window that hosts it.
    if (NSWindow* host = hostingWindow(); host != this) {
        // A sheet forwards only true to its host; false on a sheet changes nothing.
        if (needed) host->setViewsNeedDisplay(true);
        return;
    }
    viewsNeedDisplay_ = needed;
    if (needed) scheduleDisplay();
}

// Drawing waits for the next turn of the main run loop, so that many changes make one frame, and
// for the end of the frame interval since the last frame, so that a stream of changes (a progress
// reported for every block received) costs at most one frame per interval.
void NSWindow::scheduleDisplay() {
    // Hidden windows schedule nothing, and a draw already queued absorbs later requests until its
    // block clears the flag.
    if (!visible_ || displayScheduled_) return;
    displayScheduled_ = true;
    // A weak reference keeps a queued draw from holding the window; if the window is gone, the
    // block does nothing.
    Weak<NSWindow> weakSelf(this);
    auto draw = [weakSelf] {
        if (Ref<NSWindow> window = weakSelf.lock()) {
            window->displayScheduled_ = false;
            window->displayIfNeeded();
        }
    };
    const DispatchTime now = DispatchTime::now();
    // With the interval at 1/60 s, a present at t and a request at t+5 ms draws at about t+16.7
    // ms; a request after that draws on the next turn.
    if (lastPresent_ && now < *lastPresent_ + animationFrameInterval) {
        DispatchQueue::main()->asyncAfter(*lastPresent_ + animationFrameInterval, std::move(draw));
    } else {
        DispatchQueue::main()->async(std::move(draw));
    }
}

void NSWindow::scheduleAnimationFrame() {
    // Only one animation frame is queued at a time; the frame redraws through setViewsNeedDisplay,
    // so it also goes through the throttle.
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
    if (NSWindow* host = hostingWindow(); host != this) {
        // A hidden sheet does not make its host draw.
        if (visible_) host->displayIfNeeded();
        return;
    }
    if (viewsNeedDisplay_) display();
}

void NSWindow::layoutIfNeeded() {
    if (contentView_) contentView_->layoutSubtreeIfNeeded();
}

void NSWindow::display() {
    if (NSWindow* host = hostingWindow(); host != this) {
        if (visible_) host->display();
        return;
    }
    // Nothing is drawn off screen or before the host window exists.
    if (!visible_ || !hostWindowCreated_) return;
    Ref<NSWindow> keep(this);
    layoutIfNeeded();
    // Cleared before rendering, so marks made while rendering stay set.
    viewsNeedDisplay_ = false;
    renderAndPresent();
}

void NSWindow::renderAndPresent() {
    Ref<NSScreen> onScreen = screen();
    // A window on no screen draws at scale 1.
    const CGFloat scale = onScreen ? onScreen->backingScaleFactor() : 1;
    bool animating = false;
    // The spare bitmap is handed over for reuse.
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
    // Cairo's pending drawing is flushed before the backend reads the surface's memory.
    cairo_surface_flush(target);
    BackendPixels pixels;
    pixels.argb = cairo_image_surface_get_data(target);
    pixels.width = bitmap->pixelsWide();
    pixels.height = bitmap->pixelsHigh();
    pixels.stride = cairo_image_surface_get_stride(target);
    pixels.scale = scale;
    NSApp()->backend().presentWindow(static_cast<BackendWindowId>(windowNumber_), pixels);
    // Set only after a present, so only presented frames space out later draws.
    lastPresent_ = DispatchTime::now();
    NSApp()->windowDidPresentFrame();
}

// The host already has this frame, so it is not sent back, and nothing is drawn at once.
void NSWindow::hostDidMoveWindow(NSRect frame) { applyFrame(frame, false, false); }
