/*
 * Only NO_AT_BRIDGE set to exactly "1" turns the bridge off, and it beats every other variable. An
 * empty variable counts as unset, and the XDG fallback needs $XDG_RUNTIME_DIR/bus to be a socket,
 * not just any file.
 */
#include "platform/accessibility/AccessibilityBusProbe.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

bool accessibilityBusMayBeReachable(const std::function<const char*(const char*)>& environment) {
    auto set = [&](const char* name) {
        const char* value = environment(name);
        return value && *value;
    };
    if (const char* off = environment("NO_AT_BRIDGE"); off && std::string_view(off) == "1") return false;
    if (set("DBUS_SESSION_BUS_ADDRESS") || set("AT_SPI_BUS_ADDRESS")) return true;
    if (!set("XDG_RUNTIME_DIR")) return false;
    struct stat socket {};
    const std::string path = std::string(environment("XDG_RUNTIME_DIR")) + "/bus";
    return ::stat(path.c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}
