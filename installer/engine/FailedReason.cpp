/*
 * Turns each FailedReason case into its name as spelled in the enum.
 */
#include "installer/engine/FailedReason.h"

const char* FailedReasonName(FailedReason reason) {
    switch (reason) {
        case FailedReason::unknow: return "unknow";
        case FailedReason::withoutNetwork: return "withoutNetwork";
        case FailedReason::canceld: return "canceld";
        case FailedReason::write: return "write";
        case FailedReason::server: return "server";
        case FailedReason::install: return "install";
        case FailedReason::launch: return "launch";
    }
    // A value outside the seven cases, such as a cast byte, reads as unknow.
    return "unknow";
}
