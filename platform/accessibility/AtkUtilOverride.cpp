/*
 * Points the hooks of ATK's AtkUtil class at the functions here. The root comes from
 * AtkApplicationRoot, and each global event listener becomes a GLib emission hook on the named
 * signal. The hook is kept in a table under an id handed back to ATK, so removeGlobalEventListener
 * can find it again.
 */
#include "platform/accessibility/AtkUtilOverride.h"

#include <atk/atk.h>

#include <map>
#include <string>
#include <utility>

#include "platform/accessibility/AtkApplicationRoot.h"

namespace AtkUtilOverride {
namespace {

// Listener id → (signal, emission hook), to remove a listener again.
std::map<guint, std::pair<guint, gulong>>& listeners() {
    // A function-local static, so the table exists on its first use.
    static std::map<guint, std::pair<guint, gulong>> table;
    return table;
}

AtkObject* getRoot() { return AtkApplicationRoot::root(); }
const gchar* getToolkitName() { return "ZRPlatform"; }
const gchar* getToolkitVersion() { return "1"; }

// `eventType` is "Toolkit:Type:signal" (an AtkObject or interface signal: "Gtk:AtkObject:state-change")
// or "window:signal" (a signal of the AtkWindow interface: "window:create").
guint addGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
    // At most three parts: "Gtk:AtkObject:state-change" gives "Gtk", "AtkObject", "state-change",
    // and "window:create" gives "window", "create".
    gchar** parts = g_strsplit(eventType, ":", 3);
    std::string typeName;
    std::string signal;
    // Fewer than two parts, or three-part text without a third, leaves typeName empty, and the
    // call answers 0.
    if (parts[0] && parts[1]) {
        if (std::string(parts[0]) == "window") {
            typeName = "AtkWindow";
            signal = parts[1];
        } else if (parts[2]) {
            typeName = parts[1];
            signal = parts[2];
        }
    }
    g_strfreev(parts);
    // A type name GLib does not know also yields 0, which ATK takes as "no listener".
    const GType type = typeName.empty() ? 0 : g_type_from_name(typeName.c_str());
    if (!type) return 0;
    // An interface's signals exist once its default vtable does.
    if (G_TYPE_IS_INTERFACE(type)) g_type_default_interface_ref(type);
    const guint signalId = g_signal_lookup(signal.c_str(), type);
    if (!signalId) return 0;
    // Ids start at 1 and are never reused, so 0 stays free to mean failure.
    static guint nextId = 1;
    const guint id = nextId++;
    listeners()[id] = {signalId, g_signal_add_emission_hook(signalId, 0, listener, nullptr, nullptr)};
    return id;
}

void removeGlobalEventListener(guint id) {
    auto found = listeners().find(id);
    // An unknown or already removed id is ignored.
    if (found == listeners().end()) return;
    g_signal_remove_emission_hook(found->second.first, found->second.second);
    listeners().erase(found);
}

}  // namespace

void install() {
    // The class reference is never released, so the overridden vtable stays in place for the rest
    // of the process.
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = getRoot;
    util->get_toolkit_name = getToolkitName;
    util->get_toolkit_version = getToolkitVersion;
    util->add_global_event_listener = addGlobalEventListener;
    util->remove_global_event_listener = removeGlobalEventListener;
}

}  // namespace AtkUtilOverride
