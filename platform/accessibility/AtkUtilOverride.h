#pragma once

// ATK's global hooks, answered for this program: the root object, the toolkit's name and version,
// and the global event listeners through which the bridge hears every object's signals.

namespace AtkUtilOverride {

// Installs the hooks in ATK's AtkUtil class. Main thread, once, before the bridge starts.
void install();

}  // namespace AtkUtilOverride
