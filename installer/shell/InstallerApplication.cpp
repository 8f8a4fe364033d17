/*
 * Holds the steps both modes take around an install. readSettings builds the standard user
 * defaults. claim takes the per-user lock and tidies the applications folder, start turns on
 * analytics and logs the launch event, and finish ends analytics and prints the last line. claim
 * and start read the standard defaults, so readSettings has to come before them.
 */
#include "installer/shell/InstallerApplication.h"

#include <cstdio>

#include "installer/engine/DownLoader.h"
#include "installer/engine/GA.h"
#include "installer/engine/InstallerLock.h"
#include "installer/engine/InstallerSettings.h"
#include "installer/engine/InterruptCleanup.h"
#include "installer/engine/PackageStaging.h"
#include "installer/engine/ProductConstants.h"
#include "installer/engine/ReplacedCopy.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSUserDefaults.h"

namespace InstallerApplication {

void readSettings(const HeadlessOptions& options) {
    auto defaults = make<NSUserDefaults>(options.defaultsArguments, NSUserDefaults::defaultPersistentDomainPath());
    NSPropertyListValue::Array languages;
    for (NSString& language : NSLocale::preferredLanguages()) languages.emplace_back(std::move(language));
    // Registered defaults sit in the registration domain, the lowest precedence, so an
    // -AppleLanguages from the command line or the settings file still wins. When the locale
    // yields no languages, nothing is registered.
    if (!languages.empty()) defaults->registerDefaults({{"AppleLanguages", NSPropertyListValue(std::move(languages))}});
    NSUserDefaults::setStandardUserDefaults(defaults);
}

std::optional<InstallerLock::Holder> claim(bool hasWindow) {
    // When another installer holds the lock, nothing below runs. A second instance therefore never
    // restores or deletes anything in the applications folder the first one is using.
    if (auto another = InstallerLock::acquire(hasWindow)) return another;
    InterruptCleanup::install();
    // The folder comes from the standard defaults that readSettings installed, so a
    // --applications-dir option is honoured here.
    NSString applications = InstallerSettings::applicationsDirectory();
    ReplacedCopy::restoreAbandoned(applications, NSString(ProductConstants::productBundleName));
    PackageStaging::removeStale(applications.UTF8String());
    return std::nullopt;
}

void start() {
    Ref<NSUserDefaults> defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, AnalyticsClient::debugModeKey());
    defaults->setBool(true, AnalyticsClient::measurementDebugModeKey());
    defaults->synchronize();
    AnalyticsClient::shared().configure();
    GA::logEvent(GA::eventName, NSString("launch_setup"));
}

int finish(int status, double deliveryWait, const std::string& lastLine) {
    DownLoader::shared()->abandonEarlyUnpacking();
    AnalyticsClient& analytics = AnalyticsClient::shared();
    analytics.flush(deliveryWait);
    analytics.stop();
    if (!lastLine.empty()) std::fprintf(stderr, "%s\n", lastLine.c_str());
    return status;
}

}  // namespace InstallerApplication
