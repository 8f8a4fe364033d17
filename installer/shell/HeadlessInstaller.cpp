/*
 * Runs an install without windows. It checks the settings, the installer lock and an existing
 * copy, then repeats install runs on the main run loop, each watched by a new console presenter,
 * until one launches, stops or runs out of retries. The exit statuses are 64 for a bad setting, 0
 * for launched, 1 for failed, 2 for stopped and 3 for already installed; another installer gets
 * its own status.
 */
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
#include "installer/shell/InstallerApplication.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/foundation/NSFileManager.h"

int HeadlessInstaller::run(const HeadlessOptions& options) {
    // Settings are read first, because the package server check below depends on them.
    InstallerApplication::readSettings(options);
    // A download that cannot even begin would leave the run waiting at 0 % for ever: a bad
    // setting is refused like a bad command line, before the application starts.
    if (std::optional<std::string> problem = InstallerSettings::packageServerProblem()) {
        std::fprintf(stderr, "VelmoInstaller: %s\n", problem->c_str());
        return 64;
    }
    // An answer here describes the installer that holds the lock; this run then exits without
    // starting.
    if (auto another = InstallerApplication::claim(false)) {
        std::fprintf(stderr, "VelmoInstaller: %s\n", InstallerLock::describe(*another).c_str());
        return InstallerApplication::anotherInstallerStatus;
    }
    InstallerApplication::start();

    NSString productPath = ProductConstants::productPath();
    // An existing copy is left alone unless --replace is given.
    if (NSFileManager::defaultManager()->fileExistsAtPath(productPath) && !options.replace) {
        return InstallerApplication::finish(3, InstallerApplication::deliveryWaitSeconds,
                      "Velmo Pixo is already installed at " + productPath.UTF8String() +
                          ". Run again with --replace to replace it.");
    }
    GA::logEvent(GA::eventName, NSString("start_download"));

    bool replace = options.replace;
    // Attempt 0 is the first run, and `retries` more may follow. Example: retries 2 allows up to
    // three runs.
    for (int attempt = 0;; ++attempt) {
        // Each attempt gets a new presenter; the bar is drawn only when standard error is a
        // terminal.
        ConsolePresenter presenter(::isatty(STDERR_FILENO) != 0);
        auto run = make<InstallRun>();
        run->setPresenter(&presenter);
        run->setIsDeleteExistedApp(replace);
        run->begin();
        // The main run loop spins with no time limit until the presenter records an outcome.
        NSRunLoop::mainRunLoop().runUntil([&] { return presenter.outcome() != ConsolePresenter::Outcome::Running; },
                                          std::chrono::nanoseconds::max());
        // The presenter is detached before it goes out of scope at the end of this iteration.
        run->setPresenter(nullptr);

        switch (presenter.outcome()) {
            case ConsolePresenter::Outcome::Launched: return InstallerApplication::finish(0, 0);
            case ConsolePresenter::Outcome::Stopped:
            // An outcome still Running is reported like a stop, with exit status 2 and whatever
            // stop message there is.
            case ConsolePresenter::Outcome::Running:
                return InstallerApplication::finish(2, InstallerApplication::deliveryWaitSeconds, presenter.stopMessage().UTF8String());
            case ConsolePresenter::Outcome::Failed: break;
        }
        if (attempt < options.retries) {
            // As the failure screen's Retry: its event, then a new run that resumes at the failed
            // step and never replaces an installed copy.
            GA::logEvent(GA::eventName, presenter.failedStep() + "=failed#action=try_again");
            replace = false;
            continue;
        }
        // Once the retries are used up, the last failure's step and reason name are printed and
        // the exit status is 1.
        return InstallerApplication::finish(1, InstallerApplication::deliveryWaitSeconds,
                      "failed: step=" + presenter.failedStep().UTF8String() +
                          " reason=" + FailedReasonName(presenter.failedReason()));
    }
}
