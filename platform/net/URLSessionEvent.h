#pragma once

// One thing a task has to tell its session's delegate: the response, a block of body bytes, or
// the end of the task (with its error, nil on success).

#include "platform/foundation/NSData.h"
#include "platform/net/NSURLResponse.h"

struct URLSessionEvent {
    enum class Kind { response, data, completion };

    Kind kind;
    Ref<NSURLResponse> response;  // response events
    Ref<NSData> data;             // data events
    Ref<NSError> error;           // completion events; nil on success
};
