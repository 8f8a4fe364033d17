/*
 * Registers the data task class; all its behaviour is inherited.
 */
#include "platform/net/NSURLSessionDataTask.h"

OBJC_CLASS_IMPLEMENTATION(NSURLSessionDataTask);
