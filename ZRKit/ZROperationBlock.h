#pragma once

// A callable that takes nothing and answers nothing, as an object: what a view's state table holds
// for each state. Copying it copies the callable.

#include <functional>

#include "ZRKit/ZRKitExport.h"
#include "platform/runtime/NSObject.h"

using ZRStateOperation = std::function<void()>;

class ZRKIT_API ZROperationBlock : public NSObject {
    OBJC_CLASS(ZROperationBlock, NSObject)
public:
    ZROperationBlock() = default;
    explicit ZROperationBlock(ZRStateOperation operation) : operation_(std::move(operation)) {}

    const ZRStateOperation& operation() const { return operation_; }
    void invoke() const {
        if (operation_) operation_();
    }

    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    ZRStateOperation operation_;
};
