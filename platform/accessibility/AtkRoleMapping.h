#pragma once

// How an element's accessibility answers read in ATK's terms: its role and its states.

#include <atk/atk.h>

#include <vector>

#include "platform/foundation/NSString.h"

// ATK_ROLE_UNKNOWN for a role ATK has no counterpart of.
PLATFORM_API AtkRole atkRoleOfAccessibilityRole(const NSString& role);
// The states of a live element (enabled, focusable, focused, checkable and checked, modal, active,
// visible and showing).
PLATFORM_API std::vector<AtkStateType> atkStatesOfElement(NSObject* element);
