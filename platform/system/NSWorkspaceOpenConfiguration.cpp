/*
 * Registers the configuration class with the runtime; all its members are defined inline.
 */
#include "platform/system/NSWorkspaceOpenConfiguration.h"

OBJC_CLASS_IMPLEMENTATION(NSWorkspaceOpenConfiguration);
