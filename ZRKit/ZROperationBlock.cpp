#include "ZRKit/ZROperationBlock.h"

Ref<NSObject> ZROperationBlock::copyImpl() { return make<ZROperationBlock>(operation_); }
