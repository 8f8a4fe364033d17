// Velmo Pixo, the demo product: records each start in its launch log, then shows its window while
// a display is available, or otherwise stays alive for ten minutes, so that an installer can find
// it running and ask it to quit. SIGTERM ends it at any time with status 0 and a "quit" line.

#include <chrono>

#include "LaunchLog.h"
#include "ProductWindow.h"
#include "QuitRequest.h"

namespace {

constexpr std::chrono::seconds kHeadlessLifetime{600};

}  // namespace

int main(int argc, char** argv) {
    // Before anything else, so that every thread (SDL's included) leaves SIGTERM to the main loop.
    demo::blockQuitSignal();

    const std::string logPath = demo::launchLogPath();
    demo::appendLaunchLogLine(logPath, "args=" + demo::formatArguments(argc, argv));

    demo::WindowOutcome outcome = demo::WindowOutcome::Unavailable;
    if (demo::displayAvailable()) outcome = demo::showWindowUntilClosed();

    bool quitRequested = outcome == demo::WindowOutcome::QuitRequested;
    if (outcome == demo::WindowOutcome::Unavailable) quitRequested = demo::waitForQuitRequest(kHeadlessLifetime);

    if (quitRequested) demo::appendLaunchLogLine(logPath, "quit");
    return 0;
}
