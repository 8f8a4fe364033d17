/*
 * Turns the ui library's accessibility notifications into ATK signals once the bridge is running.
 * A static initializer registers observe as the observer. Observe stays idle until a window- or
 * sheet-created notification arrives, then checks the environment and either turns the bridge off
 * for good or schedules start on the main queue. Start installs the ATK utility override, makes
 * the GLib context pump and initializes atk-bridge. From then on every notification goes through
 * forward, which picks the signal by the notification's name and asks the pump to requery
 * afterwards.
 */
#include "platform/accessibility/AccessibilityBridge.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/accessibility/AccessibilityBusProbe.h"
#include "platform/accessibility/AtkApplicationRoot.h"
#include "platform/accessibility/AtkElementObject.h"
#include "platform/accessibility/AtkUtilOverride.h"
#include "platform/accessibility/GLibContextPump.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/NSAccessibility.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"

namespace AccessibilityBridge {
namespace {

// The state starts idle and moves to starting when start is queued; start then sets running or
// off. Observe never changes a running or off bridge again.
enum class State { idle, starting, running, off };
State state = State::idle;
// Made by start. Forward and the throttle's scheduled block call requery on it after they emit
// signals.
GLibContextPump* pump = nullptr;
// Held weakly so the bridge keeps no element alive. announceFocus reads it to take the focused
// state off the previous object.
Weak<NSObject> focusedElement;

// Only these two notifications can wake an idle bridge. In forward they announce a window being
// shown, and any other unhandled notification on a window counts as the window going.
bool isWindowNotification(const NSString& name) {
    return name.isEqualToString(NSAccessibilityWindowCreatedNotification) ||
           name.isEqualToString(NSAccessibilitySheetCreatedNotification);
}

void announceFocus(NSObject* element) {
    // When focus moves to the same element again, only the focused-true change is sent, with no
    // false one before it.
    if (Ref<NSObject> previous = focusedElement.lock(); previous && previous.get() != element) {
        atk_object_notify_state_change(AtkElementObject::of(previous), ATK_STATE_FOCUSED, FALSE);
    }
    focusedElement = element;
    AtkObject* object = AtkElementObject::of(element);
    atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
}

void announceValue(AtkObject* object) {
    // Every object gets the property notification. Only objects whose type carries AtkValue (the
    // progress indicator types) also get value-changed with their number and text.
    g_object_notify(G_OBJECT(object), "accessible-value");
    if (ATK_IS_VALUE(object)) {
        gdouble value = 0;
        gchar* text = nullptr;
        atk_value_get_value_and_text(ATK_VALUE(object), &value, &text);
        g_signal_emit_by_name(object, "value-changed", value, text);
        g_free(text);
    }
}

// Answers whether something was sent now: a progress bar changes up to 60 times a second, and
// most changes only wait for the scheduled announcement.
bool throttleValue(NSObject* element) {
    AtkObject* object = AtkElementObject::of(element);
    // Check boxes skip the throttle. Their value becomes the checked state, any nonzero value
    // counting as checked, and it is sent at once.
    if (NSAccessibilityRoleOf(element).isEqualToString(NSAccessibilityCheckBoxRole)) {
        atk_object_notify_state_change(object, ATK_STATE_CHECKED, NSAccessibilityValueOf(element) != 0);
        return true;
    }
    // Other elements go through their object's own throttle. sendNow announces at once, and
    // alreadyScheduled drops the change because a block is already waiting. sendAtDeadline
    // schedules one block for the time left until the throttle's deadline.
    ValueChangeThrottle& throttle = AtkElementObject::valueThrottleOf(object);
    switch (throttle.changed(ValueChangeThrottle::Clock::now())) {
        case ValueChangeThrottle::Decision::sendNow: announceValue(object); return true;
        case ValueChangeThrottle::Decision::alreadyScheduled: return false;
        case ValueChangeThrottle::Decision::sendAtDeadline: {
            const auto wait = throttle.deadline() - ValueChangeThrottle::Clock::now();
            DispatchQueue::main()->asyncAfter(DispatchTime::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(wait),
                                              [target = Weak<NSObject>(element)] {
                                                  Ref<NSObject> live = target.lock();
                                                  if (!live) return;
                                                  AtkObject* liveObject = AtkElementObject::of(live);
                                                  AtkElementObject::valueThrottleOf(liveObject).scheduledSendHappened(
                                                      ValueChangeThrottle::Clock::now());
                                                  announceValue(liveObject);
                                                  if (pump) pump->requery();
                                              });
            return false;
        }
    }
    return false;
}

// The element's children as assistive technology knew them and as they are now: those that left
// are announced removed, those that came added.
void announceChildrenChange(NSObject* element) {
    AtkObject* object = AtkElementObject::of(element);
    std::vector<Weak<NSObject>>& announced = AtkElementObject::announcedChildrenOf(object);
    const std::vector<Ref<NSObject>> now = NSAccessibilityChildrenOf(element);
    // Children that have died are skipped without a removal. For example, announced [A, B] and now
    // [B, C] sends remove A with index -1 and add C at index 1, and the announced list becomes [B,
    // C].
    for (const Weak<NSObject>& weak : announced) {
        Ref<NSObject> old = weak.lock();
        if (!old || std::find(now.begin(), now.end(), old) != now.end()) continue;
        g_signal_emit_by_name(object, "children-changed::remove", -1, AtkElementObject::of(old));
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool known = std::any_of(announced.begin(), announced.end(),
                                       [&](const Weak<NSObject>& weak) { return weak.lock() == now[i]; });
        // Passing the element's object as parent sets the new child's ATK parent before the signal
        // names it.
        if (!known) g_signal_emit_by_name(object, "children-changed::add", static_cast<gint>(i), AtkElementObject::of(now[i], object));
    }
    // The list is stored weakly, so a child that dies before the next layout change is skipped
    // instead of being announced removed.
    announced.assign(now.begin(), now.end());
}

void announceWindowShown(NSWindow* window) {
    AtkObject* root = AtkApplicationRoot::root();
    AtkObject* object = AtkElementObject::of(window, root);
    // The window's current children seed its announced list without signals of their own, so its
    // first layout change reports only what differs from this moment.
    AtkElementObject::announcedChildrenOf(object).clear();
    for (const Ref<NSObject>& child : NSAccessibilityChildrenOf(window)) AtkElementObject::announcedChildrenOf(object).push_back(child);
    // The index is the window's place among the visible ordered windows, the same list the root
    // answers its children from.
    g_signal_emit_by_name(root, "children-changed::add", AtkApplicationRoot::indexOfWindow(window), object);
    g_signal_emit_by_name(object, "create");
    atk_object_notify_state_change(object, ATK_STATE_SHOWING, TRUE);
    // Only a key window or a sheet is announced as active.
    if (window->isKeyWindow() || window->isSheet()) g_signal_emit_by_name(object, "activate");
}

void announceWindowGone(NSWindow* window) {
    AtkObject* object = AtkElementObject::of(window);
    atk_object_notify_state_change(object, ATK_STATE_SHOWING, FALSE);
    g_signal_emit_by_name(object, "deactivate");
    g_signal_emit_by_name(object, "destroy");
    // Removal from the root is sent with index -1, so it does not depend on the window still being
    // in the root's list.
    g_signal_emit_by_name(AtkApplicationRoot::root(), "children-changed::remove", -1, object);
}

// One announcement is chosen per notification by name. The name checks come before the window
// checks, so focus, value, title, enabled and layout notifications on a window are handled as
// such. A window that gets any other notification is announced gone, and a non-window element with
// an unrecognised name gets only the requery.
void forward(NSObject* element, const NSString& name) {
    auto* window = dynamic_cast<NSWindow*>(element);
    if (name.isEqualToString(NSAccessibilityFocusedUIElementChangedNotification)) {
        // A first responder that is not exposed itself (a plain view): the window holds the focus.
        if (!window && NSAccessibilityRoleOf(element).isEqualToString(NSAccessibilityUnknownRole)) {
            // An unknown-role element that is not a view falls through and takes the focus itself.
            // A view with no window announces nothing.
            if (auto* view = dynamic_cast<NSView*>(element)) {
                Ref<NSWindow> host = view->window();
                if (host) announceFocus(host);
                return;
            }
        }
        announceFocus(element);
    } else if (name.isEqualToString(NSAccessibilityValueChangedNotification)) {
        // Returns before the requery when nothing was sent now.
        if (!throttleValue(element)) return;
    } else if (name.isEqualToString(NSAccessibilityTitleChangedNotification)) {
        g_object_notify(G_OBJECT(AtkElementObject::of(element)), "accessible-name");
    } else if (name.isEqualToString(NSAccessibilityEnabledChangedNotification)) {
        // The enabled and sensitive states both follow the single enabled flag.
        atk_object_notify_state_change(AtkElementObject::of(element), ATK_STATE_ENABLED, NSAccessibilityIsEnabled(element));
        atk_object_notify_state_change(AtkElementObject::of(element), ATK_STATE_SENSITIVE, NSAccessibilityIsEnabled(element));
    } else if (name.isEqualToString(NSAccessibilityLayoutChangedNotification)) {
        announceChildrenChange(element);
    } else if (window && isWindowNotification(name)) {
        announceWindowShown(window);
    } else if (window) {
        announceWindowGone(window);
    }
    // Reached only while running, after start has made the pump.
    pump->requery();
}

// Runs once from the main queue while the bridge is starting. The utility override and the pump
// are set up before atk-bridge initializes, and a failed init leaves the bridge off for the rest
// of the run.
void start() {
    AtkUtilOverride::install();
    pump = new GLibContextPump();
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        state = State::off;
        return;
    }
    state = State::running;
    pump->requery();
}

// Idle is the only state that gets past the switch. Notifications that arrive while starting are
// dropped, and that includes the window notification that queued start.
void observe(NSObject* element, const NSString& name) {
    switch (state) {
        case State::running: forward(element, name); return;
        case State::off:
        case State::starting: return;
        case State::idle: break;
    }
    if (!isWindowNotification(name)) return;
    // The probe gets getenv, so it decides from this process's own environment.
    if (!accessibilityBusMayBeReachable([](const char* variable) { return std::getenv(variable); })) {
        state = State::off;
        return;
    }
    // After the window's first frame: the bridge's registration waits for the bus.
    state = State::starting;
    DispatchQueue::main()->async(start);
}

// Runs when the library's statics are initialized, so the observer is in place before ui sends any
// notification through it.
const bool registered = [] {
    NSAccessibilitySetObserver(observe);
    return true;
}();

}  // namespace

// True only after atk-bridge initialized successfully. It is false while idle, starting or off.
bool isRunning() { return state == State::running; }

}  // namespace AccessibilityBridge
