/*
 * Registers a GObject type derived from AtkObject whose name, child count and children are
 * computed from the application's windows instead of stored state. Root makes the single instance
 * lazily, with the application role. Each child query recomputes the visible windows in NSApp's
 * order, so indexes from indexOfWindow and refChild agree only while that list stays unchanged.
 */
#include "platform/accessibility/AtkApplicationRoot.h"

#include <cerrno>
#include <string>
#include <vector>

#include "platform/accessibility/AtkElementObject.h"
#include "platform/ui/NSApplication.h"

namespace AtkApplicationRoot {
namespace {

struct Instance {
    AtkObject parent;
};

struct ObjectClass {
    AtkObjectClass parent;
};

std::vector<Ref<NSWindow>> windowsOnScreen() {
    std::vector<Ref<NSWindow>> windows;
    for (const Ref<NSWindow>& window : NSApp()->orderedWindows()) {
        if (window->isVisible()) windows.push_back(window);
    }
    return windows;
}

// The program's file name, as the window manager knows it.
const gchar* getName(AtkObject*) { return program_invocation_short_name; }

// Counts again on every call; no list is cached.
gint getNChildren(AtkObject*) { return static_cast<gint>(windowsOnScreen().size()); }

AtkObject* refChild(AtkObject* root, gint index) {
    const std::vector<Ref<NSWindow>> windows = windowsOnScreen();
    // An index outside the current list answers null.
    if (index < 0 || static_cast<std::size_t>(index) >= windows.size()) return nullptr;
    // Passing root as the parent makes the window's ATK object a child of the root. The added
    // reference belongs to the caller, as ref_child requires.
    return static_cast<AtkObject*>(g_object_ref(AtkElementObject::of(windows[static_cast<std::size_t>(index)], root)));
}

void classInit(gpointer klass, gpointer) {
    auto* atkClass = static_cast<AtkObjectClass*>(klass);
    atkClass->get_name = getName;
    atkClass->get_n_children = getNChildren;
    atkClass->ref_child = refChild;
}

GType type() {
    static const GType registered = [] {
        GTypeInfo info{};
        info.class_size = sizeof(ObjectClass);
        info.class_init = classInit;
        info.instance_size = sizeof(Instance);
        return g_type_register_static(ATK_TYPE_OBJECT, "ZRAccessibleApplication", &info, GTypeFlags(0));
    }();
    return registered;
}

}  // namespace

AtkObject* root() {
    static AtkObject* const application = [] {
        auto* object = static_cast<AtkObject*>(g_object_new(type(), nullptr));
        atk_object_initialize(object, nullptr);
        atk_object_set_role(object, ATK_ROLE_APPLICATION);
        return object;
    }();
    return application;
}

gint indexOfWindow(NSWindow* window) {
    const std::vector<Ref<NSWindow>> windows = windowsOnScreen();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].get() == window) return static_cast<gint>(i);
    }
    return -1;
}

}  // namespace AtkApplicationRoot
