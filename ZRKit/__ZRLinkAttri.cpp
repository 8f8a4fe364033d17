/*
 * Class implementation of the per-state link look; its properties are declared in the header.
 */
#include "ZRKit/__ZRLinkAttri.h"

OBJC_CLASS_IMPLEMENTATION(__ZRLinkAttri);
