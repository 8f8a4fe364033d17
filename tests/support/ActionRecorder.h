#pragma once

// A target that records the actions it gets: every clicked: it receives, with its sender.

#include <functional>
#include <vector>

#include "platform/runtime/NSObject.h"

class ActionRecorder : public NSObject {
    OBJC_CLASS(ActionRecorder, NSObject)
public:
    OBJC_METHOD(void, clicked, "clicked:", NSObject*)
    std::vector<Ref<NSObject>> senders;
    // Runs inside the action, after it was recorded.
    std::function<void()> during;
};
