/*
 * Builds NSRunningApplication snapshots from the process table: the process id, the start time,
 * the program path and, when the program lies inside an application bundle, that bundle and its
 * identifier. The start time stored at creation is what isTerminated, and through it terminate and
 * forceTerminate, compare against, so a reused process id is not taken for the original program.
 * The search by identifier filters the user's processes through cached bundle lookups, then builds
 * each match afresh.
 */
#include "platform/system/NSRunningApplication.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/system/ApplicationBundle.h"
#include "platform/system/ProcessTable.h"

OBJC_CLASS_IMPLEMENTATION(NSRunningApplication);

namespace {

bool runsForCurrentUser(pid_t pid) { return ProcessTable::owner(pid) == ::getuid(); }

// Whether the search may read the bundle's information list: one of the current user or of the
// system (root), not one that another user made.
bool mayReadInformationList(const NSString& bundlePath) {
    const std::optional<uid_t> owner = ApplicationBundle::informationListOwner(bundlePath);
    // An owner that cannot be read is nullopt, which matches neither comparison, so the list is
    // not read.
    return owner == ::getuid() || owner == uid_t{0};
}

std::optional<NSString> identifierIfReadable(const NSString& bundlePath) {
    if (!mayReadInformationList(bundlePath)) return std::nullopt;
    return ApplicationBundle::bundleIdentifier(bundlePath);
}

}  // namespace

Ref<NSRunningApplication> NSRunningApplication::runningApplicationWithProcessIdentifier(pid_t pid) {
    const std::optional<ProcessTable::Status> status = ProcessTable::status(pid);
    const std::optional<NSString> program = ProcessTable::executablePath(pid);
    // A process that has ended, is not running, or whose program path cannot be read yields
    // nullptr.
    if (!status || !status->running || !program) return nullptr;
    auto application = make<NSRunningApplication>();
    application->pid_ = pid;
    application->startTime_ = status->startTime;
    application->executablePath_ = *program;
    application->bundlePath_ = ApplicationBundle::enclosingBundlePath(*program);
    if (application->bundlePath_) application->bundleIdentifier_ = ApplicationBundle::bundleIdentifier(*application->bundlePath_);
    return application;
}

// Prefers a live snapshot and falls back to one built from the bundle when the program has already
// ended or cannot be seen.
Ref<NSRunningApplication> NSRunningApplication::launchedApplication(pid_t pid, const NSString& bundlePath) {
    if (Ref<NSRunningApplication> running = runningApplicationWithProcessIdentifier(pid)) return running;
    auto application = make<NSRunningApplication>();
    application->pid_ = pid;
    // No process has start time 0, so the ended program never matches a later one with its id.
    application->startTime_ = 0;
    // The executable path is empty when the bundle no longer passes the checks.
    application->executablePath_ = ApplicationBundle::executablePath(bundlePath).value_or(NSString());
    application->bundlePath_ = bundlePath;
    application->bundleIdentifier_ = ApplicationBundle::bundleIdentifier(bundlePath);
    return application;
}

std::vector<Ref<NSRunningApplication>> NSRunningApplication::runningApplicationsWithBundleIdentifier(
    const NSString& bundleIdentifier) {
    std::vector<Ref<NSRunningApplication>> found;
    // Many processes run programs of the same few folders; each folder is asked once per search.
    std::map<NSString, std::optional<NSString>> enclosingBundleOfFolder;
    std::map<NSString, std::optional<NSString>> identifierOfBundle;
    for (pid_t pid : ProcessTable::processIdentifiers()) {
        if (!runsForCurrentUser(pid)) continue;
        const std::optional<NSString> program = ProcessTable::executablePath(pid);
        if (!program) continue;
        const NSString folder = program->stringByDeletingLastPathComponent();
        auto bundle = enclosingBundleOfFolder.find(folder);
        if (bundle == enclosingBundleOfFolder.end()) {
            bundle = enclosingBundleOfFolder.emplace(folder, ApplicationBundle::enclosingBundlePath(*program)).first;
        }
        if (!bundle->second) continue;
        auto identifier = identifierOfBundle.find(*bundle->second);
        if (identifier == identifierOfBundle.end()) {
            identifier = identifierOfBundle.emplace(*bundle->second, identifierIfReadable(*bundle->second)).first;
        }
        // A missing or unreadable identifier is nullopt and never equals the wanted one.
        if (identifier->second != bundleIdentifier) continue;
        // Read again as a whole: the process may have ended or changed its program meanwhile.
        Ref<NSRunningApplication> application = runningApplicationWithProcessIdentifier(pid);
        // Checked again because the fresh snapshot reads the identifier anew.
        if (application && application->bundleIdentifier_ == bundleIdentifier) found.push_back(application);
    }
    // Sorted by process id, so the order does not depend on how the process table lists them.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a->processIdentifier() < b->processIdentifier(); });
    return found;
}

Ref<NSURL> NSRunningApplication::bundleURL() const {
    return bundlePath_ ? NSURL::fileURLWithPath(*bundlePath_, true) : nullptr;
}

Ref<NSURL> NSRunningApplication::executableURL() const { return NSURL::fileURLWithPath(executablePath_); }

bool NSRunningApplication::terminate() const { return signal(SIGTERM); }

bool NSRunningApplication::forceTerminate() const { return signal(SIGKILL); }

bool NSRunningApplication::isTerminated() const {
    const std::optional<ProcessTable::Status> status = ProcessTable::status(pid_);
    // A different start time means the id now belongs to another process, so the snapshot reads as
    // ended once its id is reused.
    return !status || !status->running || status->startTime != startTime_;
}

bool NSRunningApplication::signal(int signalNumber) const {
    // Non-positive ids are refused, since kill treats 0 and negative values as process groups or
    // all processes; ended snapshots are refused so that a reused id is not signalled.
    if (pid_ <= 0 || isTerminated()) return false;
    return ::kill(pid_, signalNumber) == 0;
}
