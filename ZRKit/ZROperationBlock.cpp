/*
 * Class implementation of the state callable, and its copy.
 */
#include "ZRKit/ZROperationBlock.h"

OBJC_CLASS_IMPLEMENTATION(ZROperationBlock);

Ref<NSObject> ZROperationBlock::copyImpl() { return make<ZROperationBlock>(operation_); }
