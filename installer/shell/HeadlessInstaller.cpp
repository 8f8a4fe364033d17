#include "installer/shell/HeadlessInstaller.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "installer/engine/GA.h"
#include "installer/engine/InstallRun.h"
#include "installer/engine/InstallerSettings.h"
#include "installer/engine/ProductConstants.h"
#include "installer/shell/ConsolePresenter.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

// How long the end of a run waits for the usage events to be delivered. After a started product
// the two seconds before the end have served for that already.
constexpr double kDeliveryWaitSeconds = 2;

void readSettings(const HeadlessOptions& options) {
    NSUserDefaults::setStandardUserDefaults(
        make<NSUserDefaults>(options.defaultsArguments, NSUserDefaults::defaultPersistentDomainPath()));
}

void startApplication() {
    Ref<NSUserDefaults> defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, AnalyticsClient::debugModeKey());
    defaults->setBool(true, AnalyticsClient::measurementDebugModeKey());
    defaults->synchronize();
    AnalyticsClient::shared().configure();
    GA::logEvent(GA::eventName, NSString("launch_setup"));
}

// Delivers the usage events for at most `deliveryWait` seconds (what is left stays queued on disk
// for the next start), ends the analytics client so that none of its diagnostics comes later,
// and only then prints the last line, so that it is the last line on standard error.
int finish(int status, double deliveryWait, const std::string& lastLine = {}) {
    AnalyticsClient& analytics = AnalyticsClient::shared();
    analytics.flush(deliveryWait);
    analytics.stop();
    if (!lastLine.empty()) std::fprintf(stderr, "%s\n", lastLine.c_str());
    return status;
}

}  // namespace

int HeadlessInstaller::run(const HeadlessOptions& options) {
    readSettings(options);
    // A download that cannot even begin would leave the run waiting at 0 % for ever: a bad
    // setting is refused like a bad command line, before the application starts.
    if (std::optional<std::string> problem = InstallerSettings::packageServerProblem()) {
        std::fprintf(stderr, "VelmoInstaller: %s\n", problem->c_str());
        return 64;
    }
    startApplication();

    NSString productPath = ProductConstants::productPath();
    if (NSFileManager::defaultManager()->fileExistsAtPath(productPath) && !options.replace) {
        return finish(3, kDeliveryWaitSeconds,
                      "Velmo Pixo is already installed at " + productPath.UTF8String() +
                          ". Run again with --replace to replace it.");
    }
    GA::logEvent(GA::eventName, NSString("start_download"));

    bool replace = options.replace;
    for (int attempt = 0;; ++attempt) {
        ConsolePresenter presenter(::isatty(STDERR_FILENO) != 0);
        auto run = make<InstallRun>();
        run->setPresenter(&presenter);
        run->setIsDeleteExistedApp(replace);
        run->begin();
        NSRunLoop::mainRunLoop().runUntil([&] { return presenter.outcome() != ConsolePresenter::Outcome::Running; },
                                          std::chrono::nanoseconds::max());
        run->setPresenter(nullptr);

        switch (presenter.outcome()) {
            case ConsolePresenter::Outcome::Launched: return finish(0, 0);
            case ConsolePresenter::Outcome::Stopped:
            case ConsolePresenter::Outcome::Running:
                return finish(2, kDeliveryWaitSeconds, presenter.stopMessage().UTF8String());
            case ConsolePresenter::Outcome::Failed: break;
        }
        if (attempt < options.retries) {
            // As the failure screen's Retry: its event, then a new run that resumes at the failed
            // step and never replaces an installed copy.
            GA::logEvent(GA::eventName, presenter.failedStep() + "=failed#action=try_again");
            replace = false;
            continue;
        }
        return finish(1, kDeliveryWaitSeconds,
                      "failed: step=" + presenter.failedStep().UTF8String() +
                          " reason=" + FailedReasonName(presenter.failedReason()));
    }
}
