#pragma once

// A task that loads a URL's body into memory block by block: the delegate receives the response,
// then each block of bytes as an NSData (URLSession:dataTask:didReceiveData:), then the completion.

#include "platform/net/NSURLSessionTask.h"

class PLATFORM_API NSURLSessionDataTask : public NSURLSessionTask {
    OBJC_CLASS(NSURLSessionDataTask, NSURLSessionTask)
public:
    using NSURLSessionTask::NSURLSessionTask;
};
