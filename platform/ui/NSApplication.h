#pragma once

// The application: one per process. It owns the backend, receives host input from it (as the
// backend's event sink), turns it into events and routes them to windows; it keeps the window
// list and the key and main windows, sends actions along the responder chain and runs the main
// run loop.
//
// Events: host input becomes NSEvents in an event queue. While nobody asks for events, each is
// handed to sendEvent: as it comes. nextEventMatchingMask: runs the main run loop nested (timers,
// main-queue blocks and input go on) until a matching event is in the queue and takes it from
// there; events that do not match wait in the queue and are sent once the nested run is over.
// This is how a control's mouseDown: follows the mouse until the button goes up.
//
// For benchmarks of start-up: with ZR_REPORT_FIRST_FRAME set (to anything but empty) in the
// environment, the first frame any window presents is reported by the line "ZR first frame" on
// the standard output.
//
// Ending: terminate: tells the delegate applicationWillTerminate: and makes run return; it
// never exits the process. A program's main returns after run.

#include <deque>
#include <memory>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/dispatch/DispatchTime.h"
#include "platform/ui/NSResponder.h"
#include "platform/ui/NSWindow.h"

enum NSUserInterfaceLayoutDirection : NSInteger {
    NSUserInterfaceLayoutDirectionLeftToRight = 0,
    NSUserInterfaceLayoutDirectionRightToLeft = 1,
};

// What a delegate's applicationShouldTerminate: answers.
enum NSApplicationTerminateReply : NSUInteger {
    NSTerminateCancel = 0,
    NSTerminateNow = 1,
};

// Run-loop modes name what a nested run waits for. There is one set of sources, so they only
// document the caller's intent.
PLATFORM_API extern const NSString NSDefaultRunLoopMode;
PLATFORM_API extern const NSString NSEventTrackingRunLoopMode;

class PLATFORM_API NSApplication : public NSResponder, private BackendEventSink {
    OBJC_CLASS(NSApplication, NSResponder)
public:
    // The one application, made on first use with the backend BackendRegistry::createDefault picks.
    static NSApplication* sharedApplication();

    NSApplication();
    ~NSApplication() override;

    // ---- the backend ----
    Backend& backend();
    // Replaces the backend (and the main run loop's event source). Windows on screen are shown
    // again on the new one. Tests install a fresh HeadlessBackend this way.
    void setBackend(std::shared_ptr<Backend> backend);

    // ---- the delegate ----
    // Weak, as natively: whoever made the delegate keeps it alive. The program's entry point keeps
    // the delegate it creates with adoptDelegate, which also sets it.
    OBJC_PROPERTY(Weak<NSObject>, delegate, setDelegate)
    void adoptDelegate(Ref<NSObject> delegate);

    // ---- running ----
    // finishLaunching, then the main run loop until terminate: or stop:.
    OBJC_METHOD(void, run, "run")
    // Tells the delegate applicationDidFinishLaunching: when it answers it.
    OBJC_METHOD(void, finishLaunching, "finishLaunching")
    // Asks the delegate's applicationShouldTerminate: first, when it answers it: NSTerminateCancel
    // keeps the application running (the delegate may ask the user and terminate later). Then tells
    // the delegate applicationWillTerminate: when it answers it and ends run.
    OBJC_METHOD(void, terminate, "terminate:", NSObject*)
    // Ends run without terminating.
    OBJC_METHOD(void, stop, "stop:", NSObject*)
    bool isRunning() const { return running_; }
    bool isTerminated() const { return terminated_; }
    // Told by a window each time it has presented a frame.
    void windowDidPresentFrame();
    // Makes the application usable again after terminate: (tests run it more than once).
    void resetTermination() { terminated_ = false; }

    // ---- windows ----
    // Every live window, in the order they were made.
    std::vector<Ref<NSWindow>> windows() const;
    // The windows on screen, front to back.
    std::vector<Ref<NSWindow>> orderedWindows() const { return onScreen_; }
    Ref<NSWindow> keyWindow() const;
    Ref<NSWindow> mainWindow() const;
    // Asks the host to bring the key window to the front and give it the input focus, as when the
    // user comes back to the application (another process asked for it). The host may decline.
    void activateIgnoringOtherApps(bool ignoringOtherApps);
    // The window of the running modal session; no modal sessions are run, so nil.
    NSWindow* modalWindow() const { return nullptr; }
    Ref<NSWindow> windowWithWindowNumber(NSInteger number) const;

    // ---- actions and events ----
    // Sends `action` to `target`; with a nil target, to the first object that answers it along
    // the key window's responder chain (from its first responder to the window), the key
    // window's delegate, the main window's chain and delegate when it is another window, the
    // application and its delegate. Answers whether some object got it.
    OBJC_METHOD(bool, sendAction, "sendAction:to:from:", SEL, NSObject*, NSObject*)
    // Who sendAction:to:from: would send to; nil when nobody answers.
    Ref<NSObject> targetForAction(SEL action, NSObject* target, NSObject* sender);
    // Routes an event: Ctrl+Q sends terminate:, key events go to the key window, others to their window.
    OBJC_METHOD(void, sendEvent, "sendEvent:", NSEvent*)
    // The first queued event whose type is in `mask`, waiting for one (serving the main run loop)
    // until the dispatch clock reads `until`; nil on time-out or termination. With `dequeue` NO
    // the event stays queued.
    Ref<NSEvent> nextEventMatchingMask(NSEventMask mask, DispatchTime until, const NSString& mode, bool dequeue);
    // Queues an event as if it came from the host (at the front with atStart).
    void postEvent(NSEvent* event, bool atStart);
    // The location of the last mouse event in screen coordinates.
    NSPoint mouseLocation() const { return mouseLocation_; }

    // ---- environment ----
    // Right to left when the user's language (LANGUAGE, else LC_ALL, else LANG) is Arabic,
    // Hebrew, Persian or Urdu; settable for tests.
    NSUserInterfaceLayoutDirection userInterfaceLayoutDirection() const { return layoutDirection_; }
    void setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection d) { layoutDirection_ = d; }
    static NSUserInterfaceLayoutDirection layoutDirectionForLanguage(const std::string& language);

    // ---- window bookkeeping (NSWindow calls these) ----
    void windowDidInit(NSWindow* window);
    void windowDidOrderIn(NSWindow* window);
    void windowDidOrderOut(NSWindow* window);
    void setKeyWindow(NSWindow* window);
    void setMainWindow(NSWindow* window);
    // Puts the host's stacking order in step with the model's.
    void updateWindowOrder();

private:
    void handleHostEvent(const HostEvent& event) override;
    bool isDraggableArea(BackendWindowId window, CGPoint location) override;
    void enqueue(Ref<NSEvent> event);
    void sendQueuedEvents();
    Ref<NSEvent> takeEvent(NSEventMask mask, bool dequeue);
    Ref<NSObject> responderChainTarget(NSWindow* window, SEL action);

    std::shared_ptr<Backend> backend_;
    Ref<NSObject> ownedDelegate_;
    bool running_ = false;
    bool terminated_ = false;
    // ZR_REPORT_FIRST_FRAME: whether the first presented frame is still to be reported.
    bool firstFrameToReport_ = false;
    bool stopped_ = false;
    std::vector<Weak<NSWindow>> allWindows_;
    std::vector<Ref<NSWindow>> onScreen_;  // front to back; keeps windows on screen alive
    Weak<NSWindow> keyWindow_;
    Weak<NSWindow> mainWindow_;
    std::deque<Ref<NSEvent>> events_;
    int eventWaiters_ = 0;
    bool sending_ = false;
    NSPoint mouseLocation_;
    NSUserInterfaceLayoutDirection layoutDirection_ = NSUserInterfaceLayoutDirectionLeftToRight;
};

// The shared application.
inline NSApplication* NSApp() { return NSApplication::sharedApplication(); }
