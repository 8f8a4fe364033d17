#include "installer/shell/RaiseRequests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSWindow.h"

namespace RaiseRequests {

namespace {

int wakeFd = -1;

void onRequest(int) {
    const int saved = errno;
    const char request = 'r';
    [[maybe_unused]] ssize_t ignored = ::write(wakeFd, &request, 1);
    errno = saved;
}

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
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        wakeFd = fds[1];
        std::thread([readFd = fds[0]] {
            for (char request = 0;;) {
                const ssize_t n = ::read(readFd, &request, 1);
                if (n == 1) DispatchQueue::main()->async([] { bringWindowForward(); });
                if (n == 0 || (n < 0 && errno != EINTR)) return;
            }
        }).detach();
        struct sigaction action {};
        action.sa_handler = onRequest;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGUSR1, &action, nullptr);
    });
}

bool ask(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0; }

}  // namespace RaiseRequests
