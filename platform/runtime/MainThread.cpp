#include "platform/runtime/MainThread.h"

#include <unistd.h>

// The first thread of a process has the process's id as its thread id, whichever thread loaded
// this library and whenever the question is first asked.
bool isMainThread() {
    static thread_local const bool isMain = gettid() == getpid();
    return isMain;
}
