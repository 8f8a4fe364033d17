/*
 * Gives each NSView a set of per-state operations (closures keyed by a state number), a
 * target-action click, a tag and hover tracking, all kept as associated objects on the view.
 * Registering an operation, target or action moves the view, once, into a runtime subclass named
 * with a "_ZR_" prefix, and exchanges the mouse and tracking methods on it. Entered, exited, down
 * and up events then first reach the class's own handler and then run the operation for Hover,
 * Pressed or the state updateState picks. Most steps call one another through selectors on the
 * view, so each runs as the method installed on NSView at the end. A state's operation runs when
 * its event arrives, when selection changes, or at registration for the cases setOperation checks.
 */
#include "ZRKit/NSView+ZROperationPrivate.h"

#include <string>

#include "ZRKit/NSObject+ZR_Runtime.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSControl.h"
#include "platform/ui/NSStackView.h"

namespace ZROperation {

namespace {

// Only the addresses of these bytes matter: each is a distinct key for objc_getAssociatedObject
// and objc_setAssociatedObject on a view, and their values are never read.
char kStateTableAssosiationKey;
char kzrTrackingAreaAssosiationKey;
char kZRSelectedAssociationKey;
char KZRForbidNormalOperationWhenInitialAssociationKey;
char kEventIsHoverAssosiationKey;
char kActionAssociationKey;
char kTargetAssociationKey;
char kZRTagAssociationKey;
char kEventPenetrateAssosiationKey;

// The prefix of state subclass names: "_ZR_" + the name of the class the view reported.
constexpr const char* kStateSubclassPrefix = "_ZR_";
// The options of the library's own tracking area: entered and exited, active always.
constexpr NSTrackingAreaOptions kOwnTrackingOptions = NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways;
// A view this transparent or more counts as not there for a click.
constexpr float kClickableOpacity = 0.03f;

// Registering a name that is already known answers the existing selector, so each call with the
// same name yields the same SEL.
SEL sel(const char* name) { return sel_registerName(name); }

// Answers null both when nothing is associated and when the value is not an NSNumber, so callers
// treat a value of the wrong type as unset.
Ref<NSNumber> numberValue(NSView* view, const void* key) {
    Ref<NSObject> value = objc_getAssociatedObject(view, key);
    if (!value || !value->isKindOfClass(NSNumber::staticClass())) return nullptr;
    return Ref<NSNumber>(static_cast<NSNumber*>(value.get()));
}

// An unset flag reads as false.
bool boolValue(NSView* view, const void* key) {
    Ref<NSNumber> number = numberValue(view, key);
    return number && number->boolValue();
}

void setBoolValue(NSView* view, const void* key, bool value) {
    objc_setAssociatedObject(view, key, NSNumber::numberWithBool(value), OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

// Map table keys are boxed numbers; the default object personality compares them by equality, so a
// fresh box for the same state finds the entry stored earlier.
Ref<NSNumber> stateKey(NSInteger state) { return NSNumber::numberWithInteger(state); }

// Forwards an event to the handler the view's class had before the replacement (now reached
// through the replacement's own selector), when that class or an ancestor below NSResponder has
// one of its own; otherwise the event goes no further, not even up the responder chain.
void forward(NSView* view, const char* platformSelector, const char* ownSelector, NSEvent* event) {
    // ___SuperClass strips the _ZR_ prefix, so this test looks at the class the view had before
    // __replaceClass.
    if (zr_implemented(___SuperClass(view), sel(platformSelector), NSResponder::staticClass())) {
        objc::send<void>(view, sel(ownSelector), event);
    }
}

// Switches the class while a stack view that detaches hidden views looks away: it would otherwise
// take the view out of its place in the line while the view changes class.
void switchClass(NSView* view, Class stateClass) {
    Ref<NSView> superview = view->superview();
    auto* stack = superview && superview->isKindOfClass(NSStackView::staticClass())
                      ? static_cast<NSStackView*>(superview.get())
                      : nullptr;
    // Before 10.11 the class switches directly, and the stack view is not touched.
    const bool elCapitanOrLater = NSProcessInfo::processInfo()->isOperatingSystemAtLeastVersion({10, 11, 0});
    if (stack && elCapitanOrLater && stack->detachesHiddenViews()) {
        stack->setDetachesHiddenViews(false);
        object_setClass(view, stateClass);
        stack->setDetachesHiddenViews(true);
        return;
    }
    object_setClass(view, stateClass);
}

// The click of a plain view at mouse up.
void click(NSView* view) {
    if (view->isHidden()) return;
    // A view without a layer counts as opacity 0 and never clicks; with a layer, opacity 0.03 does
    // not click and 0.04 does.
    const float opacity = view->layer() ? view->layer()->opacity() : 0;
    if (opacity <= kClickableOpacity) return;
    Ref<NSObject> target = zr_target(view);
    SEL action = zr_action(view);
    // The action goes out only when both target and action are set and the target answers it; the
    // state update below runs either way, ending the Pressed look set at mouse down.
    if (target && action && target->respondsToSelector(action)) NSApp()->sendAction(action, target, view);
    dispatchUpdateState(view);
}

}  // namespace

// ---- dispatch ----

void dispatchSetOperation(NSView* view, const ZRStateOperation& operation, NSInteger state) {
    // Sending through the selector, rather than calling setOperation directly, runs whatever
    // method NSView answers for it.
    objc::send<void>(view, sel("setOperation:inState:"), operation, state);
}

void dispatchAddOperation(NSView* view, const ZRStateOperation& operation, NSInteger state) {
    objc::send<void>(view, sel("addOperation:inState:"), operation, state);
}

void dispatchUpdateState(NSView* view) { objc::send<void>(view, sel("updateState")); }

void dispatchUpdateForState(NSView* view, NSInteger state) {
    objc::send<void>(view, sel("__updateForState:"), state);
}

// Answers null when the view has no table yet, or when the entry is missing or of another type.
Ref<ZROperationBlock> operationForState(NSView* view, NSInteger state) {
    Ref<NSMapTable> table = stateTable(view);
    if (!table) return nullptr;
    Ref<NSObject> value = table->objectForKey(stateKey(state));
    if (!value || !value->isKindOfClass(ZROperationBlock::staticClass())) return nullptr;
    return Ref<ZROperationBlock>(static_cast<ZROperationBlock*>(value.get()));
}

// ---- registration ----

void setOperation(NSView* self, ZRStateOperation operation, NSInteger state) {
    // An empty operation drops the table with every state's operation; the next step attaches a
    // new empty one, so afterwards nothing is stored for any state.
    if (!operation) setStateTable(self, nullptr);
    // The first registration also moves the view into its _ZR_ subclass; later registrations leave
    // the class as it is.
    if (!stateTable(self)) {
        setStateTable(self, NSMapTable::strongToStrongObjectsMapTable());
        objc::send<void>(self, sel("__replaceClass"));
    }

    bool registeredDisabled = false;
    // Only these three states need hooks; Normal and Selected are applied by the calls below and
    // by setSelected and updateState.
    switch (state) {
    case ZRViewStateHover:
        objc::send<void>(self, sel("__replaceTrackingMouse"));
        break;
    case ZRViewStatePressed:
        objc::send<void>(self, sel("__replaceMouseClick"));
        break;
    case ZRViewStateDisabled:
        objc::send<void>(self, sel("__subClassMethods:"), self->class_());
        registeredDisabled = true;
        break;
    default:
        break;
    }

    // Registering again for the same state replaces the earlier block; addOperation is the way to
    // keep both.
    if (operation) stateTable(self)->setObject(make<ZROperationBlock>(std::move(operation)), stateKey(state));

    // Applies at most one state at once, chosen in this order. For example, registering Hover on
    // an unselected view with the flag off runs the Normal operation, not Hover; the Hover branch
    // is reached only when the view is selected or the flag is set.
    const bool selected = isSelected(self);
    if (state == ZRViewStateSelected && selected) {
        dispatchUpdateForState(self, ZRViewStateSelected);
    } else if (!selected && !forbidNormalOperationWhenInitial(self)) {
        dispatchUpdateForState(self, ZRViewStateNormal);
    } else if (state == ZRViewStateHover && isHover(self)) {
        dispatchUpdateForState(self, ZRViewStateHover);
    } else if (registeredDisabled && self->isKindOfClass(NSControl::staticClass()) &&
               !static_cast<NSControl*>(self)->isEnabled()) {
        dispatchUpdateForState(self, ZRViewStateDisabled);
    }
}

// Chains by building one closure that runs the earlier operation and then the new one, and
// registers it through setOperation, so the earlier block is replaced by the combined one rather
// than kept alongside it.
void addOperation(NSView* self, ZRStateOperation operation, NSInteger state) {
    Ref<ZROperationBlock> existing = operationForState(self, state);
    if (existing) {
        ZRStateOperation first = existing->operation();
        dispatchSetOperation(
            self,
            [first, operation] {
                if (first) first();
                if (operation) operation();
            },
            state);
        return;
    }
    // With nothing stored yet, an empty operation reaches setOperation as it is and drops the
    // whole table.
    dispatchSetOperation(self, operation, state);
}

void updateState(NSView* self) {
    // Hover wins over Selected, and Selected over Normal; Pressed and Disabled are never chosen
    // here.
    if (isHover(self)) {
        dispatchUpdateForState(self, ZRViewStateHover);
    } else if (isSelected(self)) {
        dispatchUpdateForState(self, ZRViewStateSelected);
    } else {
        dispatchUpdateForState(self, ZRViewStateNormal);
    }
}

// Goes through addOperation, as setHidden does, so it adds to what the state already does rather
// than replacing it.
void setBackgroundColor(NSView* self, NSColor* color, NSInteger state) {
    Ref<NSColor> value(color);
    // The closure holds the color; without a layer the operation does nothing, and a null color
    // clears the layer's background.
    dispatchAddOperation(self, onView(self, [value](NSView* view) {
                             if (view->layer()) view->layer()->setBackgroundColor(value ? value->CGColor() : nullptr);
                         }),
                         state);
}

void setHidden(NSView* self, bool hidden, NSInteger state) {
    dispatchAddOperation(self, onView(self, [hidden](NSView* view) { view->setHidden(hidden); }), state);
}

// ---- per-view values ----

bool isSelected(NSView* self) { return boolValue(self, &kZRSelectedAssociationKey); }

void setSelected(NSView* self, bool selected) {
    // The state is applied before the flag is stored, so an operation that reads isSelected sees
    // the old value; deselecting applies Normal even while the mouse is over the view.
    dispatchUpdateForState(self, selected ? ZRViewStateSelected : ZRViewStateNormal);
    setBoolValue(self, &kZRSelectedAssociationKey, selected);
}

bool forbidNormalOperationWhenInitial(NSView* self) {
    return boolValue(self, &KZRForbidNormalOperationWhenInitialAssociationKey);
}

void setForbidNormalOperationWhenInitial(NSView* self, bool forbid) {
    setBoolValue(self, &KZRForbidNormalOperationWhenInitialAssociationKey, forbid);
}

bool isHover(NSView* self) { return boolValue(self, &kEventIsHoverAssosiationKey); }

void setIsHover(NSView* self, bool hover) { setBoolValue(self, &kEventIsHoverAssosiationKey, hover); }

Ref<NSObject> zr_target(NSView* self) { return objc_getAssociatedObject(self, &kTargetAssociationKey); }

// Setting a target or an action moves the view into its subclass and hooks mouse down and up, so
// that mouse up reaches click().
void setZr_target(NSView* self, NSObject* target) {
    objc::send<void>(self, sel("__replaceClass"));
    objc::send<void>(self, sel("__replaceMouseClick"));
    // With ASSIGN the view does not retain the target, so the caller must keep it alive for as
    // long as it is set.
    objc_setAssociatedObject(self, &kTargetAssociationKey, target, OBJC_ASSOCIATION_ASSIGN);
}

SEL zr_action(NSView* self) {
    // The platform's strings are values; the selector's name is kept in an attributed string, the
    // string object that can be associated.
    Ref<NSObject> name = objc_getAssociatedObject(self, &kActionAssociationKey);
    if (!name || !name->isKindOfClass(NSAttributedString::staticClass())) return nullptr;
    return NSSelectorFromString(static_cast<NSAttributedString*>(name.get())->string());
}

void setZr_action(NSView* self, SEL action) {
    objc::send<void>(self, sel("__replaceClass"));
    objc::send<void>(self, sel("__replaceMouseClick"));
    // A null action removes the stored name, and zr_action then answers null.
    Ref<NSAttributedString> name = action ? make<NSAttributedString>(NSStringFromSelector(action)) : nullptr;
    objc_setAssociatedObject(self, &kActionAssociationKey, name, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

NSInteger zr_tag(NSView* self) {
    Ref<NSNumber> tag = numberValue(self, &kZRTagAssociationKey);
    // An unset tag reads as 0.
    return tag ? tag->integerValue() : 0;
}

void setZr_tag(NSView* self, NSInteger tag) {
    objc_setAssociatedObject(self, &kZRTagAssociationKey, NSNumber::numberWithInteger(tag),
                             OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

// Stored as an associated number; reads false when never set.
bool eventPenetrate(NSView* self) { return boolValue(self, &kEventPenetrateAssosiationKey); }

void setEventPenetrate(NSView* self, bool penetrate) { setBoolValue(self, &kEventPenetrateAssosiationKey, penetrate); }

Ref<NSMapTable> stateTable(NSView* self) {
    Ref<NSObject> table = objc_getAssociatedObject(self, &kStateTableAssosiationKey);
    if (!table || !table->isKindOfClass(NSMapTable::staticClass())) return nullptr;
    return Ref<NSMapTable>(static_cast<NSMapTable*>(table.get()));
}

void setStateTable(NSView* self, NSMapTable* table) {
    // With the copy policy the view keeps a copy of the table passed in; setOperation writes
    // through stateTable, which reads back that stored table.
    objc_setAssociatedObject(self, &kStateTableAssosiationKey, table, OBJC_ASSOCIATION_COPY_NONATOMIC);
}

Ref<NSTrackingArea> zr_trackingArea(NSView* self) {
    Ref<NSObject> area = objc_getAssociatedObject(self, &kzrTrackingAreaAssosiationKey);
    if (!area || !area->isKindOfClass(NSTrackingArea::staticClass())) return nullptr;
    return Ref<NSTrackingArea>(static_cast<NSTrackingArea*>(area.get()));
}

void setZr_trackingArea(NSView* self, NSTrackingArea* area) {
    objc_setAssociatedObject(self, &kzrTrackingAreaAssosiationKey, area, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

// ---- machinery ----

void __updateForState(NSView* self, NSInteger state) {
    // Held while it runs: the operation may replace the table.
    if (Ref<ZROperationBlock> operation = operationForState(self, state)) operation->invoke();
}

bool __isReplaced(NSView* self) {
    // Goes by the name alone: any class whose name begins with _ZR_ counts as replaced.
    return std::string(class_getName(self->class_())).starts_with(kStateSubclassPrefix);
}

void __replaceClass(NSView* self) {
    if (__isReplaced(self)) return;
    Class reported = self->class_();
    // For example, a view of class NSButton gets "_ZR_NSButton"; the subclass is made and
    // registered once per process and shared by all views of that class.
    const std::string name = kStateSubclassPrefix + std::string(class_getName(reported));
    if (!objc_getClass(name.c_str())) {
        Class created = objc_allocateClassPair(reported, name.c_str(), 0);
        // When allocation fails, the lookup below still runs, and a missing class ends the call
        // without switching.
        if (created) objc_registerClassPair(created);
    }
    Class stateClass = objc_getClass(name.c_str());
    // A view already of that class, or of a subclass of it, is left as it is.
    if (!stateClass || self->isKindOfClass(stateClass)) return;
    switchClass(self, stateClass);
}

Class ___SuperClass(NSView* self) {
    Class reported = self->class_();
    // For example, "_ZR_NSButton" gives the class named "NSButton"; a view that was not replaced
    // answers its own class.
    if (!__isReplaced(self)) return reported;
    // The class name without the prefix.
    return objc_getClass(class_getName(reported) + std::char_traits<char>::length(kStateSubclassPrefix));
}

// Same answer as ___SuperClass.
Class __originClass(NSView* self) { return ___SuperClass(self); }

void __replaceTrackingMouse(NSView* self) {
    // object_getClass gives the runtime class, which after __replaceClass is the _ZR_ subclass,
    // and the methods are exchanged there.
    Class cls = object_getClass(self);
    zr_swizzleMethod(cls, sel("updateTrackingAreas"), sel("zr_updateTrackingAreas"));
    zr_swizzleMethod(cls, sel("mouseEntered:"), sel("zr_mouseEntered:"));
    zr_swizzleMethod(cls, sel("mouseExited:"), sel("zr_mouseExited:"));
}

void __replaceMouseClick(NSView* self) {
    Class cls = object_getClass(self);
    zr_swizzleMethod(cls, sel("mouseDown:"), sel("zr_mouseDown:"));
    zr_swizzleMethod(cls, sel("mouseUp:"), sel("zr_mouseUp:"));
}

void __subClassMethods(NSView*, Class) {}

// The class's own handler runs first; a selected view then ignores the hover and keeps its hover
// flag as it was.
void __mouseEnter(NSView* self, NSEvent* event) {
    forward(self, "mouseEntered:", "zr_mouseEntered:", event);
    if (isSelected(self)) return;
    setIsHover(self, true);
    dispatchUpdateForState(self, ZRViewStateHover);
}

void __mouseExited(NSView* self, NSEvent* event) {
    forward(self, "mouseExited:", "zr_mouseExited:", event);
    if (isSelected(self)) return;
    setIsHover(self, false);
    // Leaving applies Selected or Normal through updateState, now that the hover flag is false.
    dispatchUpdateState(self);
}

// ---- replacements ----

void zr_updateTrackingAreas(NSView* self) {
    // After the exchange this selector reaches the class's own updateTrackingAreas, so that runs
    // first.
    objc::send<void>(self, sel("zr_updateTrackingAreas"));
    Ref<NSTrackingArea> own = zr_trackingArea(self);
    // An entered-and-exited area of the view's own class serves the hover already. The library's
    // own area is left out of this test, so that it is made anew over the current bounds.
    for (const Ref<NSTrackingArea>& area : self->trackingAreas()) {
        if (area != own && (area->options() & NSTrackingMouseEnteredAndExited)) return;
    }
    // The old area is removed before a new one is made over the current bounds, so at most one
    // library area stays attached.
    if (own) self->removeTrackingArea(own);
    auto area = make<NSTrackingArea>(self->bounds(), kOwnTrackingOptions, self, nullptr);
    setZr_trackingArea(self, area);
    self->addTrackingArea(area);
}

// Routed through the selector, so the method NSView answers for __mouseEnter: is the one that
// runs.
void zr_mouseEntered(NSView* self, NSEvent* event) { objc::send<void>(self, sel("__mouseEnter:"), event); }

void zr_mouseExited(NSView* self, NSEvent* event) { objc::send<void>(self, sel("__mouseExited:"), event); }

void zr_mouseDown(NSView* self, NSEvent* event) {
    forward(self, "mouseDown:", "zr_mouseDown:", event);
    // A selected view keeps its selected look while pressed.
    if (!isSelected(self)) dispatchUpdateForState(self, ZRViewStatePressed);
}

void zr_mouseUp(NSView* self, NSEvent* event) {
    forward(self, "mouseUp:", "zr_mouseUp:", event);
    // The click runs after the class's own mouseUp:, and does anything only when the view is
    // neither hidden nor nearly transparent.
    click(self);
}

// Each line installs the function as the NSView method for the named selector; the dispatch
// functions and the mouse hooks reach these functions only through those names.
OBJC_EXTENSION_METHOD(NSView, "setOperation:inState:", setOperation);
OBJC_EXTENSION_METHOD(NSView, "addOperation:inState:", addOperation);
OBJC_EXTENSION_METHOD(NSView, "updateState", updateState);
OBJC_EXTENSION_METHOD(NSView, "setBackgroundColor:forState:", setBackgroundColor);
OBJC_EXTENSION_METHOD(NSView, "setHidden:forState:", setHidden);
OBJC_EXTENSION_METHOD(NSView, "isSelected", isSelected);
OBJC_EXTENSION_METHOD(NSView, "setSelected:", setSelected);
OBJC_EXTENSION_METHOD(NSView, "forbidNormalOperationWhenInitial", forbidNormalOperationWhenInitial);
OBJC_EXTENSION_METHOD(NSView, "setForbidNormalOperationWhenInitial:", setForbidNormalOperationWhenInitial);
OBJC_EXTENSION_METHOD(NSView, "isHover", isHover);
OBJC_EXTENSION_METHOD(NSView, "setIsHover:", setIsHover);
OBJC_EXTENSION_METHOD(NSView, "zr_target", zr_target);
OBJC_EXTENSION_METHOD(NSView, "setZr_target:", setZr_target);
OBJC_EXTENSION_METHOD(NSView, "zr_action", zr_action);
OBJC_EXTENSION_METHOD(NSView, "setZr_action:", setZr_action);
OBJC_EXTENSION_METHOD(NSView, "zr_tag", zr_tag);
OBJC_EXTENSION_METHOD(NSView, "setZr_tag:", setZr_tag);
OBJC_EXTENSION_METHOD(NSView, "eventPenetrate", eventPenetrate);
OBJC_EXTENSION_METHOD(NSView, "setEventPenetrate:", setEventPenetrate);
OBJC_EXTENSION_METHOD(NSView, "stateTable", stateTable);
OBJC_EXTENSION_METHOD(NSView, "setStateTable:", setStateTable);
OBJC_EXTENSION_METHOD(NSView, "zr_trackingArea", zr_trackingArea);
OBJC_EXTENSION_METHOD(NSView, "setZr_trackingArea:", setZr_trackingArea);
OBJC_EXTENSION_METHOD(NSView, "__updateForState:", __updateForState);
OBJC_EXTENSION_METHOD(NSView, "__replaceClass", __replaceClass);
OBJC_EXTENSION_METHOD(NSView, "__isReplaced", __isReplaced);
OBJC_EXTENSION_METHOD(NSView, "___SuperClass", ___SuperClass);
OBJC_EXTENSION_METHOD(NSView, "__originClass", __originClass);
OBJC_EXTENSION_METHOD(NSView, "__replaceTrackingMouse", __replaceTrackingMouse);
OBJC_EXTENSION_METHOD(NSView, "__replaceMouseClick", __replaceMouseClick);
OBJC_EXTENSION_METHOD(NSView, "__subClassMethods:", __subClassMethods);
OBJC_EXTENSION_METHOD(NSView, "__mouseEnter:", __mouseEnter);
OBJC_EXTENSION_METHOD(NSView, "__mouseExited:", __mouseExited);
OBJC_EXTENSION_METHOD(NSView, "zr_updateTrackingAreas", zr_updateTrackingAreas);
OBJC_EXTENSION_METHOD(NSView, "zr_mouseEntered:", zr_mouseEntered);
OBJC_EXTENSION_METHOD(NSView, "zr_mouseExited:", zr_mouseExited);
OBJC_EXTENSION_METHOD(NSView, "zr_mouseDown:", zr_mouseDown);
OBJC_EXTENSION_METHOD(NSView, "zr_mouseUp:", zr_mouseUp);
// Property attribute strings in the runtime's encoding: TB is a BOOL, T@ an object, T: a selector
// and Tq a 64-bit integer; N means nonatomic, W weak, and GisSelected names the getter.
OBJC_EXTENSION_PROPERTY(NSView, "selected", "TB,N,GisSelected");
OBJC_EXTENSION_PROPERTY(NSView, "forbidNormalOperationWhenInitial", "TB,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_target", "T@,W,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_action", "T:,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_tag", "Tq,N");
OBJC_EXTENSION_PROPERTY(NSView, "eventPenetrate", "TB,N");

}  // namespace ZROperation
