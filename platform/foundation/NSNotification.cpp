/*
 * Only supplies NSNotification's class implementation; every member is defined where the class is
 * declared.
 */
#include "platform/foundation/NSNotification.h"

OBJC_CLASS_IMPLEMENTATION(NSNotification);
