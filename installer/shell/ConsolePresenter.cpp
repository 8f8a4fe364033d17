/*
 * Implements the console presenter. The fraction and status are stored, progress is drawn when the
 * percentage text arrives, and failures and stops are only recorded in the outcome fields for the
 * headless installer to read after the run loop returns.
 */
#include "installer/shell/ConsolePresenter.h"

#include <cmath>
#include <cstdio>
#include <string>

ConsolePresenter::ConsolePresenter(bool terminal) : terminal_(terminal) {}

// The fraction is only stored; it is drawn with the next percentage text.
void ConsolePresenter::showProgress(double fraction) { fraction_ = fraction; }

void ConsolePresenter::showPercentage(const NSString& text) {
    if (terminal_) {
        constexpr int width = 40;
        // Example: a fraction of 0.5 fills 20 of the 40 cells with '#' and the rest with '-'.
        int filled = static_cast<int>(std::lround(fraction_ * width));
        std::string bar = std::string(filled, '#') + std::string(width - filled, '-');
        // '\r' redraws the same line, and the trailing spaces cover what is left of a longer
        // earlier text.
        std::fprintf(stderr, "\r%-11s [%s] %s   ", status_, bar.c_str(), text.UTF8String().c_str());
        barShown_ = true;
        return;
    }
    auto now = std::chrono::steady_clock::now();
    bool complete = fraction_ >= 1;
    // A line is printed at most once a second, except the one at completion, which is always
    // printed.
    if (lastLine_ && now - *lastLine_ < std::chrono::seconds(1) && !complete) return;
    lastLine_ = now;
    std::fprintf(stderr, "%s %s\n", status_, text.UTF8String().c_str());
}

void ConsolePresenter::showStatus(const char* status) {
    // A repeated status prints nothing. status_ starts as "", so the first real status always
    // prints.
    if (std::string(status_) == status) return;
    status_ = status;
    // A status always starts on a fresh line under any bar.
    endProgressLine();
    std::fprintf(stderr, "%s\n", status);
}

void ConsolePresenter::endProgressLine() {
    if (barShown_) std::fputc('\n', stderr);
    barShown_ = false;
}

void ConsolePresenter::showDownloadingText() { showStatus("downloading"); }

void ConsolePresenter::showInstallingText() { showStatus("installing"); }

void ConsolePresenter::showFailure(const NSString& step, FailedReason reason) {
    endProgressLine();
    outcome_ = Outcome::Failed;
    failedStep_ = step;
    failedReason_ = reason;
}

void ConsolePresenter::tellToRemoveManually(const NSString& productPath) {
    endProgressLine();
    stopMessage_ = "The installed copy at " + productPath +
                   " could not be removed. Remove it by hand, then run the installer again.";
    outcome_ = Outcome::Stopped;
}

// Nobody answers on the console: the close question keeps the run going.
void ConsolePresenter::askToQuit(std::function<void()>, std::function<void()> keepGoing) {
    if (keepGoing) keepGoing();
}

void ConsolePresenter::closeAndTerminate() {
    endProgressLine();
    outcome_ = Outcome::Launched;
}

// Records the stop without ending a bar line.
void ConsolePresenter::terminate() { outcome_ = Outcome::Stopped; }
