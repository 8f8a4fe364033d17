#pragma once

// One posted notification: its name and the object that posted it (often nil). Immutable.

#include "platform/foundation/NSString.h"

class PLATFORM_API NSNotification : public NSObject {
    OBJC_CLASS(NSNotification, NSObject)
public:
    explicit NSNotification(NSString name, NSObject* object = nullptr) : name_(std::move(name)), object_(object) {}

    const NSString& name() const { return name_; }
    NSObject* object() const { return object_.get(); }

private:
    NSString name_;
    Ref<NSObject> object_;
};
