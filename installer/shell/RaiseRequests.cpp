#include "installer/shell/RaiseRequests.h"

#include <signal.h>

#include <mutex>

#include "installer/engine/SignalThread.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSWindow.h"

namespace RaiseRequests {

namespace {

// The installer's own window is the first it made; a tooltip or sheet comes later.
void bringWindowForward() {
    for (const Ref<NSWindow>& window : NSApplication::sharedApplication()->windows()) {
        if (!window->isVisible()) continue;
        window->makeKeyAndOrderFront(nullptr);
        NSApplication::sharedApplication()->activateIgnoringOtherApps(true);
        return;
    }
}

}  // namespace

void answer() {
    static std::once_flag once;
    std::call_once(once, [] {
        SignalThread::start({SIGUSR1}, [](int) { DispatchQueue::main()->async([] { bringWindowForward(); }); });
    });
}

bool ask(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0; }

}  // namespace RaiseRequests
