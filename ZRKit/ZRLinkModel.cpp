/*
 * Class implementation of the link description; its properties are declared in the header.
 */
#include "ZRKit/ZRLinkModel.h"

OBJC_CLASS_IMPLEMENTATION(ZRLinkModel);
