#include "installer/shell/HeadlessInstaller.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "installer/engine/GA.h"
#include "installer/engine/InstallRun.h"
#include "installer/engine/ProductConstants.h"
#include "installer/shell/ConsolePresenter.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

constexpr double kAnalyticsFlushSeconds = 3;

void startApplication(const HeadlessOptions& options) {
    NSUserDefaults::setStandardUserDefaults(
        make<NSUserDefaults>(options.defaultsArguments, NSUserDefaults::defaultPersistentDomainPath()));
    Ref<NSUserDefaults> defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, AnalyticsClient::debugModeKey());
    defaults->setBool(true, AnalyticsClient::measurementDebugModeKey());
    defaults->synchronize();
    AnalyticsClient::shared().configure();
    GA::logEvent(GA::eventName, NSString("launch_setup"));
}

int finish(int status) {
    AnalyticsClient::shared().flush(kAnalyticsFlushSeconds);
    return status;
}

}  // namespace

int HeadlessInstaller::run(const HeadlessOptions& options) {
    startApplication(options);

    NSString productPath = ProductConstants::productPath();
    if (NSFileManager::defaultManager()->fileExistsAtPath(productPath) && !options.replace) {
        std::fprintf(stderr, "Velmo Pixo is already installed at %s. Run again with --replace to replace it.\n",
                     productPath.UTF8String().c_str());
        return finish(3);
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
            case ConsolePresenter::Outcome::Launched: return finish(0);
            case ConsolePresenter::Outcome::Stopped:
            case ConsolePresenter::Outcome::Running: return finish(2);
            case ConsolePresenter::Outcome::Failed: break;
        }
        if (attempt < options.retries) {
            // As the failure screen's Retry: its event, then a new run that resumes at the failed
            // step and never replaces an installed copy.
            GA::logEvent(GA::eventName, presenter.failedStep() + "=failed#action=try_again");
            replace = false;
            continue;
        }
        std::fprintf(stderr, "failed: step=%s reason=%s\n", presenter.failedStep().UTF8String().c_str(),
                     FailedReasonName(presenter.failedReason()));
        return finish(1);
    }
}
