/*
 * Gives each accessible element one ATK object. It is made on first request and attached to the
 * element through an associated handle, so later requests return the same object. The object's
 * private state holds the element weakly, and every ATK callback locks it first, answering empty,
 * zero, null or defunct once the element is gone. The GType is chosen by the interfaces the
 * element needs when its object is made: an abstract base carries the AtkObject callbacks, and
 * derived types, cached by interface mask, add component plus action, value, image or window. Each
 * object also keeps the bridge's value throttle and announced children.
 */
#include "platform/accessibility/AtkElementObject.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "platform/accessibility/AtkRoleMapping.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/NSAccessibility.h"

namespace AtkElementObject {
namespace {

// A screen reader needs no more than a few value announcements a second.
constexpr auto kValueEventInterval = std::chrono::milliseconds(250);

// Allocated by instanceInit and deleted by finalize, so it lives exactly as long as its GObject.
struct ElementState {
    Weak<NSObject> element;
    // Storage for the strings ATK borrows from the object until the next call.
    std::string name;
    std::string actionName;
    // One throttle per object, using the 250 ms interval.
    ValueChangeThrottle valueThrottle{kValueEventInterval};
    // The children last announced by the bridge, compared at each layout change.
    std::vector<Weak<NSObject>> announcedChildren;
};

// AtkObject comes first, so a pointer to the object is also a pointer to the instance; stateOf
// depends on that cast.
struct Instance {
    AtkObject parent;
    ElementState* state;
};

struct ObjectClass {
    AtkObjectClass parent;
};

// Set in classInit; finalize chains to it after deleting the state.
gpointer parentClass = nullptr;

ElementState* stateOf(AtkObject* object) { return reinterpret_cast<Instance*>(object)->state; }
// Takes a gpointer so the interface callbacks can pass their component, action or value pointers,
// which are the same object.
Ref<NSObject> liveElement(gpointer object) { return stateOf(static_cast<AtkObject*>(object))->element.lock(); }

// ---- AtkObject ----

const gchar* getName(AtkObject* object) {
    Ref<NSObject> element = liveElement(object);
    ElementState* state = stateOf(object);
    // A dead element reads as an empty name.
    state->name = element ? NSAccessibilityLabelOf(element).UTF8String() : std::string();
    return state->name.c_str();
}

AtkRole getRole(AtkObject* object) {
    Ref<NSObject> element = liveElement(object);
    // ATK_ROLE_INVALID once the element is gone.
    return element ? atkRoleOfAccessibilityRole(NSAccessibilityRoleOf(element)) : ATK_ROLE_INVALID;
}

gint getNChildren(AtkObject* object) {
    Ref<NSObject> element = liveElement(object);
    return element ? static_cast<gint>(NSAccessibilityChildrenOf(element).size()) : 0;
}

AtkObject* refChild(AtkObject* object, gint index) {
    Ref<NSObject> element = liveElement(object);
    if (!element || index < 0) return nullptr;
    const std::vector<Ref<NSObject>> children = NSAccessibilityChildrenOf(element);
    if (static_cast<std::size_t>(index) >= children.size()) return nullptr;
    // Passing object as the parent links the child's ATK object to this one. The added reference
    // belongs to the caller.
    return static_cast<AtkObject*>(g_object_ref(of(children[static_cast<std::size_t>(index)], object)));
}

// Searches the parent's children by identity and releases each reference it takes. It uses only
// ATK's generic calls, so it works under the application root and under element parents alike. For
// example, a parent with children [X, this, Y] answers 1.
gint getIndexInParent(AtkObject* object) {
    AtkObject* parent = atk_object_get_parent(object);
    Ref<NSObject> element = liveElement(object);
    if (!parent || !element) return -1;
    const gint count = atk_object_get_n_accessible_children(parent);
    for (gint i = 0; i < count; ++i) {
        AtkObject* sibling = atk_object_ref_accessible_child(parent, i);
        const bool found = sibling == object;
        if (sibling) g_object_unref(sibling);
        if (found) return i;
    }
    return -1;
}

AtkStateSet* refStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    Ref<NSObject> element = liveElement(object);
    // A dead element reports only defunct, which tells a client holding the object that it is
    // stale.
    if (!element) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    for (AtkStateType state : atkStatesOfElement(element)) atk_state_set_add_state(set, state);
    return set;
}

void finalize(GObject* object) {
    // The state is deleted before the parent class finalizes the rest.
    delete stateOf(reinterpret_cast<AtkObject*>(object));
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

void classInit(gpointer klass, gpointer) {
    parentClass = g_type_class_peek_parent(klass);
    auto* atkClass = static_cast<AtkObjectClass*>(klass);
    atkClass->get_name = getName;
    atkClass->get_role = getRole;
    atkClass->get_n_children = getNChildren;
    atkClass->ref_child = refChild;
    atkClass->get_index_in_parent = getIndexInParent;
    atkClass->ref_state_set = refStateSet;
    static_cast<GObjectClass*>(klass)->finalize = finalize;
}

// Each instance gets fresh state. Its element is filled in by of after g_object_new returns.
void instanceInit(GTypeInstance* instance, gpointer) { reinterpret_cast<Instance*>(instance)->state = new ElementState; }

// ---- AtkComponent ----

void getExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates) {
    Ref<NSObject> element = liveElement(component);
    NSRect frame = element ? NSAccessibilityFrameOf(element) : NSRect();
    // Window coordinates are relative to the window the element is in; parent ones to the parent.
    AtkObject* origin = nullptr;
    // Parent coordinates use the direct ATK parent. Window coordinates climb to the first frame or
    // alert ancestor. With no such ancestor, or with screen coordinates, the frame stays as
    // NSAccessibilityFrameOf gives it.
    if (coordinates == ATK_XY_PARENT) {
        origin = atk_object_get_parent(ATK_OBJECT(component));
    } else if (coordinates == ATK_XY_WINDOW) {
        for (AtkObject* up = atk_object_get_parent(ATK_OBJECT(component)); up; up = atk_object_get_parent(up)) {
            const AtkRole role = atk_object_get_role(up);
            if (role == ATK_ROLE_FRAME || role == ATK_ROLE_ALERT) origin = up;
            if (origin) break;
        }
    }
    // elementOf answers null for the application root, so an origin that is the root leaves the
    // frame unchanged. For example, an element at (120, 80) in a window at (100, 50) reports (20,
    // 30) in window coordinates.
    if (Ref<NSObject> originElement = origin ? elementOf(origin) : nullptr) {
        const NSRect originFrame = NSAccessibilityFrameOf(originElement);
        frame.origin.x -= originFrame.origin.x;
        frame.origin.y -= originFrame.origin.y;
    }
    // Each out pointer may be null. The cast cuts fractions toward zero.
    if (x) *x = static_cast<gint>(frame.origin.x);
    if (y) *y = static_cast<gint>(frame.origin.y);
    if (width) *width = static_cast<gint>(frame.size.width);
    if (height) *height = static_cast<gint>(frame.size.height);
}

void componentInit(gpointer iface, gpointer) { static_cast<AtkComponentIface*>(iface)->get_extents = getExtents; }

// ---- AtkAction ----

gint getNActions(AtkAction* action) {
    Ref<NSObject> element = liveElement(action);
    // At most one action, present when the element names one.
    return element && !NSAccessibilityActionNameOf(element).isEmpty() ? 1 : 0;
}

const gchar* getActionName(AtkAction* action, gint index) {
    Ref<NSObject> element = liveElement(action);
    // Only index 0 exists.
    if (!element || index != 0) return nullptr;
    ElementState* state = stateOf(ATK_OBJECT(action));
    state->actionName = NSAccessibilityActionNameOf(element).UTF8String();
    return state->actionName.c_str();
}

// The action runs from the main queue, after the request that asked for it has been answered: a
// click may open a sheet or end the program.
gboolean doAction(AtkAction* action, gint index) {
    Ref<NSObject> element = liveElement(action);
    // Disabled elements and elements without an action refuse at once. TRUE means only that the
    // action was queued; if the element is gone by then, nothing happens.
    if (!element || index != 0 || !NSAccessibilityIsEnabled(element) || NSAccessibilityActionNameOf(element).isEmpty()) {
        return FALSE;
    }
    DispatchQueue::main()->async([target = Weak<NSObject>(element)] {
        if (Ref<NSObject> live = target.lock()) NSAccessibilityPerformAction(live);
    });
    return TRUE;
}

void actionInit(gpointer iface, gpointer) {
    auto* actionIface = static_cast<AtkActionIface*>(iface);
    actionIface->get_n_actions = getNActions;
    actionIface->get_name = getActionName;
    actionIface->do_action = doAction;
}

// ---- AtkValue: a percentage ----

constexpr double kMinimumValue = 0;
constexpr double kMaximumValue = 100;

// The element's value is read as is, on the fixed 0 to 100 scale; a dead element reads 0.
double currentValue(AtkValue* value) {
    Ref<NSObject> element = liveElement(value);
    return element ? NSAccessibilityValueOf(element) : 0;
}

// ATK's own "accessible-value" property hands over a value already made a double; other callers
// an empty one.
void setDouble(GValue* out, double value) {
    // Unsetting first lets a GValue already initialised to any type be reused.
    if (G_IS_VALUE(out)) g_value_unset(out);
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, value);
}

void getCurrentValue(AtkValue* value, GValue* out) { setDouble(out, currentValue(value)); }
void getMinimumValue(AtkValue*, GValue* out) { setDouble(out, kMinimumValue); }
void getMaximumValue(AtkValue*, GValue* out) { setDouble(out, kMaximumValue); }

void getValueAndText(AtkValue* value, gdouble* number, gchar** text) {
    const double current = currentValue(value);
    if (number) *number = current;
    // The text is the value rounded to a whole percent with a percent sign, so 42.6 gives "43%".
    // The caller frees it with g_free, as announceValue does.
    if (text) *text = g_strdup_printf("%.0f%%", current);
}

// A new range is made on each call and belongs to the caller.
AtkRange* getRange(AtkValue*) { return atk_range_new(kMinimumValue, kMaximumValue, nullptr); }

void valueInit(gpointer iface, gpointer) {
    auto* valueIface = static_cast<AtkValueIface*>(iface);
    valueIface->get_current_value = getCurrentValue;
    valueIface->get_minimum_value = getMinimumValue;
    valueIface->get_maximum_value = getMaximumValue;
    valueIface->get_value_and_text = getValueAndText;
    valueIface->get_range = getRange;
}

// ---- AtkImage ----

const gchar* getImageDescription(AtkImage* image) { return getName(ATK_OBJECT(image)); }

void getImageSize(AtkImage* image, gint* width, gint* height) {
    // Size and position reuse getExtents. Size always asks for screen coordinates, because width
    // and height do not depend on the origin.
    getExtents(ATK_COMPONENT(image), nullptr, nullptr, width, height, ATK_XY_SCREEN);
}

void getImagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coordinates) {
    getExtents(ATK_COMPONENT(image), x, y, nullptr, nullptr, coordinates);
}

void imageInit(gpointer iface, gpointer) {
    auto* imageIface = static_cast<AtkImageIface*>(iface);
    imageIface->get_image_description = getImageDescription;
    imageIface->get_image_size = getImageSize;
    imageIface->get_image_position = getImagePosition;
}

// ---- one type per set of interfaces ----

enum Interface : unsigned { action = 1, value = 2, image = 4, window = 8 };

// Abstract, so objects are always made from a derived type, and every object made here passes
// elementOf's check against this base.
GType baseType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(ObjectClass);
        info.class_init = classInit;
        info.instance_size = sizeof(Instance);
        info.instance_init = instanceInit;
        return g_type_register_static(ATK_TYPE_OBJECT, "ZRAccessible", &info, G_TYPE_FLAG_ABSTRACT);
    }();
    return type;
}

// Types are registered lazily for each mask and cached in a 16-entry table indexed by the mask,
// since the four flags give 0 to 15. For example, an element with an action name and the image
// role gets 1|4 = 5 and is registered as ZRAccessible5.
GType typeWithInterfaces(unsigned interfaces) {
    static std::array<GType, 16> types{};
    GType& type = types[interfaces];
    if (type) return type;
    GTypeInfo info{};
    info.class_size = sizeof(ObjectClass);
    info.instance_size = sizeof(Instance);
    const std::string name = "ZRAccessible" + std::to_string(interfaces);
    type = g_type_register_static(baseType(), name.c_str(), &info, GTypeFlags(0));
    // Every derived type gets AtkComponent. The window interface has no functions to fill in, so
    // its info is empty.
    static const GInterfaceInfo componentInfo{componentInit, nullptr, nullptr};
    static const GInterfaceInfo actionInfo{actionInit, nullptr, nullptr};
    static const GInterfaceInfo valueInfo{valueInit, nullptr, nullptr};
    static const GInterfaceInfo imageInfo{imageInit, nullptr, nullptr};
    static const GInterfaceInfo windowInfo{nullptr, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &componentInfo);
    if (interfaces & action) g_type_add_interface_static(type, ATK_TYPE_ACTION, &actionInfo);
    if (interfaces & value) g_type_add_interface_static(type, ATK_TYPE_VALUE, &valueInfo);
    if (interfaces & image) g_type_add_interface_static(type, ATK_TYPE_IMAGE, &imageInfo);
    if (interfaces & window) g_type_add_interface_static(type, ATK_TYPE_WINDOW, &windowInfo);
    return type;
}

// Read only when the object is made; a role or action that changes later does not change the
// object's type.
unsigned interfacesOf(NSObject* element) {
    const NSString role = NSAccessibilityRoleOf(element);
    unsigned interfaces = 0;
    if (!NSAccessibilityActionNameOf(element).isEmpty()) interfaces |= action;
    if (role.isEqualToString(NSAccessibilityProgressIndicatorRole)) interfaces |= value;
    if (role.isEqualToString(NSAccessibilityImageRole)) interfaces |= image;
    if (role.isEqualToString(NSAccessibilityWindowRole) || role.isEqualToString(NSAccessibilitySheetRole)) interfaces |= window;
    return interfaces;
}

// Kept with the element (an associated object): holds the element's ATK object and, when the
// element goes, tells assistive technology that the object is defunct.
class AccessibleHandle : public NSObject {
    OBJC_CLASS_NAMED(AccessibleHandle, NSObject, "AtkElementObject.AccessibleHandle")
public:
    explicit AccessibleHandle(AtkObject* object) : object_(object) {}
    // Runs when the element releases its associated objects: it marks the ATK object defunct, then
    // drops the reference that kept it alive.
    ~AccessibleHandle() override {
        atk_object_notify_state_change(object_, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(object_);
    }
    AtkObject* object() const { return object_; }

private:
    AtkObject* object_;
};

OBJC_CLASS_IMPLEMENTATION(AccessibleHandle);

// Only the address matters, as the association key.
const char kHandleKey = 0;

}  // namespace

AtkObject* of(NSObject* element, AtkObject* parent) {
    Ref<NSObject> stored = objc_getAssociatedObject(element, &kHandleKey);
    AtkObject* object = nullptr;
    // An existing handle means the object already exists. Otherwise a new one is made, bound to
    // the element and initialized, and its handle is stored as a retained association so the
    // object lives as long as the element.
    if (auto* handle = dynamic_cast<AccessibleHandle*>(stored.get())) {
        object = handle->object();
    } else {
        object = static_cast<AtkObject*>(g_object_new(typeWithInterfaces(interfacesOf(element)), nullptr));
        stateOf(object)->element = element;
        atk_object_initialize(object, nullptr);
        objc_setAssociatedObject(element, &kHandleKey, make<AccessibleHandle>(object), OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    }
    // A parent given later re-parents the object; null keeps the current parent.
    if (parent && atk_object_get_parent(object) != parent) atk_object_set_parent(object, parent);
    return object;
}

Ref<NSObject> elementOf(AtkObject* object) {
    // The type check comes first, so objects not made here, such as the application root, answer
    // null.
    return object && G_TYPE_CHECK_INSTANCE_TYPE(object, baseType()) ? liveElement(object) : nullptr;
}

ValueChangeThrottle& valueThrottleOf(AtkObject* object) { return stateOf(object)->valueThrottle; }

std::vector<Weak<NSObject>>& announcedChildrenOf(AtkObject* object) { return stateOf(object)->announcedChildren; }

}  // namespace AtkElementObject
