/*
 * Records each clicked: sender in order, then runs during.
 */
#include "tests/support/ActionRecorder.h"

OBJC_CLASS_IMPLEMENTATION(ActionRecorder);

void ActionRecorder::clickedImpl(NSObject* sender) {
    senders.emplace_back(sender);
    if (during) during();
}
