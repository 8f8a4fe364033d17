/*
 * Derives the product's installed path from the applications-folder setting joined with the
 * product bundle name.
 */
#include "installer/engine/ProductConstants.h"

#include "installer/engine/InstallerSettings.h"

namespace ProductConstants {

NSString applicationsDirectory() { return InstallerSettings::applicationsDirectory(); }

NSString productPath() { return applicationsDirectory().stringByAppendingPathComponent(productBundleName); }

}  // namespace ProductConstants
