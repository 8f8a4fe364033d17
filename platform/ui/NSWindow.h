#pragma once

#include <optional>

// A window: a frame on the screen with an optional title bar that the window draws itself, a
// content view tree, its place in the application's key/main bookkeeping, its sheets and child
// windows. Each window is one borderless host window of the backend.
//
// Frames are in screen coordinates (points, origin at the bottom-left of the main screen, y up).
// A titled window's frame is its content rectangle plus a title bar of titleBarHeight points on
// top; a borderless window's frame is its content rectangle. Window base coordinates have their
// origin at the bottom-left of the frame, which is also the bottom-left of the content area.
//
// Lifetime: while a window is on screen the application keeps it alive; closing or ordering it
// out lets it go, so it lives on only while someone else holds it.
//
// Sheets have no host window of their own: the window they are attached to draws them into its
// own frame, over a veil that shows it inactive and with a soft shadow, and hands them its input
// (NSApplication sends every mouse and key event of a window with a sheet to its deepest sheet).
//
// Event routing (sendEvent:): a mouse down goes to the content view's hitTest: view, the drags and
// the up that follow go to that same view; entered, exited, moved and cursor-update events go to
// the owners of the window's tracking areas. While a sheet is attached the window takes no input.
//
// Moving by the mouse: a mouse down drags the window (the host runs the drag, see Backend) when
// it lands on the title bar. In the content area, the views from the one hit up to the content
// view are asked in turn: the first that answers mouseDownCanMoveWindow YES lets the window move,
// the first that has a mouseDown: handler of its own (its class does not inherit NSResponder's)
// keeps it still. When none decides, the window moves if it is movable by its background. So a
// view answering YES drags the window, a plain view or a label drags a window movable by its
// background, and a button, or anything clickable, never drags it.

#include <functional>
#include <vector>

#include "platform/dispatch/DispatchTime.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/CGContext.h"
#include "platform/foundation/CGGeometry.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSResponder.h"

class NSView;
class NSButton;
class NSScreen;
class WindowTitleBar;

using NSWindowStyleMask = NSUInteger;
inline constexpr NSWindowStyleMask NSWindowStyleMaskBorderless = 0;
inline constexpr NSWindowStyleMask NSWindowStyleMaskTitled = 1 << 0;
inline constexpr NSWindowStyleMask NSWindowStyleMaskClosable = 1 << 1;
inline constexpr NSWindowStyleMask NSWindowStyleMaskMiniaturizable = 1 << 2;
inline constexpr NSWindowStyleMask NSWindowStyleMaskResizable = 1 << 3;

enum NSBackingStoreType : NSUInteger {
    NSBackingStoreRetained = 0,
    NSBackingStoreNonretained = 1,
    NSBackingStoreBuffered = 2,
};

enum NSWindowOrderingMode : NSInteger {
    NSWindowBelow = -1,
    NSWindowOut = 0,
    NSWindowAbove = 1,
};

enum NSWindowButton : NSUInteger {
    NSWindowCloseButton = 0,
    NSWindowMiniaturizeButton = 1,
    NSWindowZoomButton = 2,
};

using NSWindowLevel = NSInteger;
inline constexpr NSWindowLevel NSNormalWindowLevel = 0;
inline constexpr NSWindowLevel NSFloatingWindowLevel = 3;
inline constexpr NSWindowLevel NSModalPanelWindowLevel = 8;
inline constexpr NSWindowLevel NSPopUpMenuWindowLevel = 101;

using NSModalResponse = NSInteger;
inline constexpr NSModalResponse NSModalResponseOK = 1;
inline constexpr NSModalResponse NSModalResponseCancel = 0;
inline constexpr NSModalResponse NSModalResponseStop = -1000;
inline constexpr NSModalResponse NSModalResponseAbort = -1001;
inline constexpr NSModalResponse NSModalResponseContinue = -1002;

class PLATFORM_API NSWindow : public NSResponder {
    OBJC_CLASS(NSWindow, NSResponder)
public:
    static constexpr CGFloat titleBarHeight = 28;
    // Seconds between the frames of running layer animations.
    static constexpr double animationFrameInterval = 1.0 / 60;

    // A titled, closable, miniaturizable window with an empty content rectangle.
    NSWindow();
    NSWindow(NSRect contentRect, NSWindowStyleMask style, NSBackingStoreType backing, bool defer);
    ~NSWindow() override;

    // Sets the content rectangle and style of a window that was created by class name; subclasses
    // created that way do their set-up here (calling NSWindow's first).
    OBJC_METHOD(void, initWithContentRect, "initWithContentRect:styleMask:backing:defer:", NSRect, NSWindowStyleMask,
              NSBackingStoreType, bool)

    // ---- geometry ----
    NSRect frame() const { return frame_; }
    OBJC_METHOD(void, setFrame, "setFrame:display:", NSRect, bool)
    // Windows move at once: `animate` is accepted and the frame set without animation.
    OBJC_METHOD_AS(void, setFrame, setFrameAnimate, "setFrame:display:animate:", NSRect, bool, bool)
    void setFrameOrigin(NSPoint origin);
    // Resizes the content area, keeping the window's top-left corner in place.
    void setContentSize(NSSize size);
    NSRect contentRectForFrameRect(NSRect frame) const;
    NSRect frameRectForContentRect(NSRect content) const;
    NSWindowStyleMask styleMask() const { return styleMask_; }
    void setStyleMask(NSWindowStyleMask mask);
    // The screen holding the largest part of the window; the main screen when none does.
    Ref<NSScreen> screen() const;
    NSPoint convertPointToScreen(NSPoint point) const;
    NSPoint convertPointFromScreen(NSPoint point) const;
    NSRect convertRectToScreen(NSRect rect) const;
    NSRect convertRectFromScreen(NSRect rect) const;

    OBJC_METHOD(NSString, title, "title")
    OBJC_METHOD(void, setTitle, "setTitle:", NSString)

    // ---- content ----
    NSView* contentView() const;
    // The window sizes the view to its content area, makes it follow the window's size and
    // makes itself the view's next responder.
    void setContentView(NSView* view);
    // The controller whose view is the content view. Any responder answering `view` (declared as
    // OBJC_METHOD(NSView*, view, "view")) can be one: setting it loads that view, makes it the
    // content view, puts the controller between the view and the window in the responder chain
    // and releases the controller it replaces. While the window is on screen, and when it comes
    // on or goes off it, the controllers that answer them get viewWillAppear / viewDidAppear and
    // viewWillDisappear / viewDidDisappear.
    NSResponder* contentViewController() const { return contentViewController_.get(); }
    void setContentViewController(NSResponder* controller);
    // The title bar's close, minimize or zoom button; nil for a window without a title bar.
    NSButton* standardWindowButton(NSWindowButton kind) const;
    // The title bar view of a titled window (nil otherwise), over the top of the frame.
    WindowTitleBar* titleBar() const { return titleBar_.get(); }

    // ---- on screen ----
    bool isVisible() const { return visible_; }
    OBJC_METHOD(void, orderFront, "orderFront:", NSObject*)
    OBJC_METHOD(void, makeKeyAndOrderFront, "makeKeyAndOrderFront:", NSObject*)
    OBJC_METHOD(void, orderOut, "orderOut:", NSObject*)
    // Asks the delegate's windowShouldClose: (when it answers it), then closes.
    OBJC_METHOD(void, performClose, "performClose:", NSObject*)
    // Tells the delegate windowWillClose:, ends the window's sheets, takes it and its child windows
    // off the screen and lets the application release it.
    OBJC_METHOD(void, close, "close")
    // Asks the host to minimize the window.
    OBJC_METHOD(void, miniaturize, "miniaturize:", NSObject*)
    // Toggles between filling the screen's visible frame and the frame the window had before.
    OBJC_METHOD(void, zoom, "zoom:", NSObject*)
    bool isZoomed() const { return zoomed_; }
    // Fills the window behind its views; a light grey until set. A window that is not opaque
    // with a clear background shows through where its views draw nothing.
    OBJC_METHOD(Ref<NSColor>, backgroundColor, "backgroundColor")
    OBJC_METHOD(void, setBackgroundColor, "setBackgroundColor:", NSColor*)
    NSWindowLevel level() const { return level_; }
    void setLevel(NSWindowLevel level);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool shadow) { hasShadow_ = shadow; }
    // The host window's number; unique in the process.
    NSInteger windowNumber() const { return windowNumber_; }

    // ---- key and main ----
    bool isKeyWindow() const;
    bool isMainWindow() const;
    void makeKeyWindow();
    void makeMainWindow();
    // YES for titled windows, NO for borderless ones.
    OBJC_METHOD(bool, canBecomeKeyWindow, "canBecomeKeyWindow")
    // YES for visible titled windows that are not sheets.
    OBJC_METHOD(bool, canBecomeMainWindow, "canBecomeMainWindow")
    OBJC_METHOD(void, becomeKeyWindow, "becomeKeyWindow")
    OBJC_METHOD(void, resignKeyWindow, "resignKeyWindow")
    OBJC_METHOD(void, becomeMainWindow, "becomeMainWindow")
    OBJC_METHOD(void, resignMainWindow, "resignMainWindow")

    // ---- moving by the mouse ----
    OBJC_METHOD(bool, isMovableByWindowBackground, "isMovableByWindowBackground")
    OBJC_METHOD(void, setMovableByWindowBackground, "setMovableByWindowBackground:", bool)
    // Whether a mouse down at `point` (base coordinates) drags the window, by the rule above.
    bool isMovableAtPoint(NSPoint point);

    // ---- child windows: separate windows above (or below) the parent that move with it ----
    void addChildWindow(NSWindow* child, NSWindowOrderingMode place);
    void removeChildWindow(NSWindow* child);
    const std::vector<Ref<NSWindow>>& childWindows() const { return childWindows_; }
    Ref<NSWindow> parentWindow() const { return parentWindow_.lock(); }

    // ---- sheets: windows attached below the title bar that take the window's input ----
    using SheetHandler = std::function<void(NSModalResponse)>;
    // Shows the sheet, or queues it until the sheets attached now have ended.
    void beginSheet(NSWindow* sheet, SheetHandler handler);
    // Shows the sheet at once, on top of any attached sheet.
    void beginCriticalSheet(NSWindow* sheet, SheetHandler handler);
    // Ends the sheet with NSModalResponseStop / with `code`; its handler gets the code on the main
    // queue once the sheet is off the screen.
    void endSheet(NSWindow* sheet);
    void endSheet(NSWindow* sheet, NSModalResponse code);
    // The sheets shown now, in the order they were attached.
    const std::vector<Ref<NSWindow>>& sheets() const { return sheets_; }
    // The topmost sheet, nil when none is shown.
    NSWindow* attachedSheet() const { return sheets_.empty() ? nullptr : sheets_.back().get(); }
    Ref<NSWindow> sheetParent() const { return sheetParent_.lock(); }
    bool isSheet() const { return static_cast<bool>(sheetParent_.lock()); }
    // The window whose host window shows this one: itself, or for a sheet the window at the top of
    // its chain of sheet parents.
    NSWindow* hostingWindow() const;
    // The window that takes this window's input: the deepest sheet attached through its chain of
    // attached sheets, or itself when it has none.
    NSWindow* inputWindow() const;
    bool hasHostWindow() const { return hostWindowCreated_; }

    // ---- responders and events ----
    // The window itself until a responder became first responder.
    Ref<NSResponder> firstResponder() const;
    // The window itself when `responder` is nil. Answers NO when the current first responder
    // refuses to resign or the new one refuses to become it.
    bool makeFirstResponder(NSResponder* responder);
    OBJC_METHOD(void, sendEvent, "sendEvent:", NSEvent*)

    // ---- the keyboard ----
    // The views Tab moves through, in reading order: the content view's views that can become key
    // views, row by row from the top, left to right within a row.
    std::vector<Ref<NSView>> keyViewLoop();
    // Moves the keyboard focus to the next / previous view of the loop, wrapping at its ends; the
    // first / last view when no view of the loop has it. Focus moved this way shows a focus ring.
    OBJC_METHOD(void, selectNextKeyView, "selectNextKeyView:", NSObject*)
    OBJC_METHOD(void, selectPreviousKeyView, "selectPreviousKeyView:", NSObject*)
    // Whether the first responder came by the keyboard and so shows its focus ring; a click
    // focuses without one.
    bool showsKeyboardFocus() const { return showsKeyboardFocus_; }
    // The end of the responder chain for keys nobody took: Tab and Shift+Tab move the focus,
    // Escape sends cancelOperation: up the chain from the first responder.
    OBJC_OVERRIDE(void, keyDown, NSEvent*)
    // The next matching event of the application, served by a nested run of the main run loop
    // (see NSApplication).
    Ref<NSEvent> nextEventMatchingMask(NSEventMask mask, DispatchTime until, const NSString& mode, bool dequeue);
    Ref<NSEvent> nextEventMatchingMask(NSEventMask mask);
    // The mouse location of the last mouse event, in base coordinates.
    NSPoint mouseLocationOutsideOfEventStream() const { return mouseLocation_; }

    // ---- layout and drawing ----
    // The layout pass of the content view's tree (NSView::layoutSubtreeIfNeeded): run before the
    // window draws, before it comes on screen and before it routes an event. A window whose
    // content is laid out by constraints takes the content size they give it.
    void layoutIfNeeded();
    // A sheet answers for the window that hosts it.
    bool viewsNeedDisplay() const { return hostingWindow()->viewsNeedDisplay_; }
    // Marks the window for drawing; it draws on the next turn of the main run loop.
    void setViewsNeedDisplay(bool needed);
    // Draws and presents the window now when it needs it / in any case. Nothing is drawn while
    // the window is not on the screen.
    void displayIfNeeded();
    void display();

    // ---- the delegate: windowShouldClose:, windowWillClose:, windowDidMove:, ... when it answers
    // them ----
    OBJC_PROPERTY(Weak<NSObject>, delegate, setDelegate)

    // ---- bookkeeping of views and the backend ----
    // A view whose geometry or visibility changed, or that came into the window: it gets
    // updateTrackingAreas before the next mouse event is routed.
    void noteTrackingAreasNeedUpdate(NSView* view);
    // The host moved the window (a drag it ran).
    void hostDidMoveWindow(NSRect frame);
    // The application changed its backend: the host window is made again on the new one.
    void backendDidChange();

private:
    friend class NSApplication;  // orders windows by their parents and places

    void applyFrame(NSRect frame, bool display, bool tellHost);
    // Makes or drops the title bar as the style asks and keeps it over the top of the frame.
    void layOutTitleBar();
    void placeSheet(NSWindow* sheet);
    void showSheet(NSWindow* sheet, SheetHandler handler);
    void orderIn();
    void takeOffScreen();
    void createHostWindow();
    void destroyHostWindow();
    NSRect hostFrame() const;
    void scheduleDisplay();
    // Draws the next frame of running layer animations one frame interval from now.
    void scheduleAnimationFrame();
    void renderAndPresent();
    void updatePendingTrackingAreas();
    void routeMouseDown(NSEvent* event);
    void moveKeyboardFocus(int step);
    // Sends entered, exited, moved and cursor-update events for the mouse at `location` (base
    // coordinates); `outside` when the mouse left the window.
    void routeToTrackingAreas(NSEvent* event, bool dragging, bool outside);

    NSRect frame_;
    NSWindowStyleMask styleMask_ = NSWindowStyleMaskTitled;
    NSString title_;
    NSInteger windowNumber_ = 0;
    bool visible_ = false;
    bool hostWindowCreated_ = false;
    NSWindowLevel level_ = NSNormalWindowLevel;
    Ref<NSColor> backgroundColor_;
    bool opaque_ = true;
    bool hasShadow_ = true;
    bool movableByWindowBackground_ = false;
    Ref<NSView> contentView_;
    Ref<WindowTitleBar> titleBar_;
    bool zoomed_ = false;
    NSRect unzoomedFrame_;
    Ref<NSResponder> contentViewController_;
    Weak<NSResponder> firstResponder_;
    std::vector<Ref<NSWindow>> childWindows_;
    Weak<NSWindow> parentWindow_;
    NSWindowOrderingMode childPlace_ = NSWindowAbove;
    std::vector<Ref<NSWindow>> sheets_;
    std::vector<std::pair<Ref<NSWindow>, SheetHandler>> queuedSheets_;
    SheetHandler sheetHandler_;
    Weak<NSWindow> sheetParent_;
    bool viewsNeedDisplay_ = false;
    bool displayScheduled_ = false;
    // When the last frame was presented (the dispatch clock's time); frames that changes ask for
    // come at most one per animationFrameInterval.
    std::optional<DispatchTime> lastPresent_;
    bool animationFrameScheduled_ = false;
    // The last frame drawn: a transition added to a layer keeps the layer's part of it.
    Ref<CGContext> lastFrame_;
    // The frame before it, drawn into again for the next one.
    Ref<CGContext> spareFrame_;
    std::vector<Weak<NSView>> trackingUpdates_;
    Ref<NSView> mouseDownView_;
    NSPoint mouseLocation_;
    bool mouseLocationKnown_ = false;
    NSPoint previousMouseLocation_;
    bool previousMouseLocationKnown_ = false;
    bool mouseButtonDown_ = false;
    bool showsKeyboardFocus_ = false;
};
