#pragma once

// The installed product: its bundle inside the applications folder and its bundle identifier.

#include "platform/foundation/NSString.h"

namespace ProductConstants {

inline constexpr const char* productBundleName = "Velmo Pixo.app";
inline constexpr const char* productBundleIdentifier = "com.velmo.Pixo";

// The applications folder (the setting; the user's ~/Applications unless changed).
NSString applicationsDirectory();
// The applications folder joined with the product bundle.
NSString productPath();

}  // namespace ProductConstants
