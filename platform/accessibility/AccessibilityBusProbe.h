#pragma once

// Whether an accessibility bus can be reached at all, decided from the environment alone so that
// a session without one (a headless server, a test, NO_AT_BRIDGE=1) pays nothing and sees no
// warnings of the bridge failing to connect.

#include <functional>

#include "platform/Export.h"

// `environment` answers a variable's value or nil. The bus may be there when the bridge is not
// turned off (NO_AT_BRIDGE=1) and a session bus is named (DBUS_SESSION_BUS_ADDRESS), or the
// accessibility bus itself is (AT_SPI_BUS_ADDRESS), or the session bus's usual socket exists
// ($XDG_RUNTIME_DIR/bus).
PLATFORM_API bool accessibilityBusMayBeReachable(const std::function<const char*(const char*)>& environment);
