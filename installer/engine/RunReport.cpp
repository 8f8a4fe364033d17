/*
 * Delivers an outcome as an optional console line followed by a notification, either at once or
 * from a block on the main queue.
 */
#include "installer/engine/RunReport.h"

#include "installer/engine/ConsoleLine.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSNotificationCenter.h"

void reportNow(const char* consoleLine, const NSString& notification) {
    if (consoleLine) writeConsoleLine(consoleLine);
    NSNotificationCenter::defaultCenter()->postNotificationName(notification, nullptr);
}

void reportOnMainQueue(const char* consoleLine, const NSString& notification) {
    // The block captures the pointer, not the text, so the line must stay valid until the block
    // runs.
    DispatchQueue::main()->async([consoleLine, notification] { reportNow(consoleLine, notification); });
}
