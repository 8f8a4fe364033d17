/*
 * Keeps transaction settings on a stack. begin copies the innermost entry, so a nested transaction
 * inherits its settings, and commit pops that entry. The accessors read and write only the top
 * entry.
 */
#include "platform/quartz/CATransaction.h"

#include <vector>

#include "platform/quartz/CAAnimation.h"

namespace {

struct Settings {
    bool disableActions = false;
    double animationDuration = CAAnimation::defaultDuration;
};

// The outermost entry stands for "no transaction" and is never popped.
std::vector<Settings>& stack() {
    // Starting with one default entry means back() always has an entry to read or write.
    static std::vector<Settings> settings(1);
    return settings;
}

}  // namespace

void CATransaction::begin() { stack().push_back(stack().back()); }

void CATransaction::commit() {
    // The size check keeps the base entry, so a commit without a begin changes nothing.
    if (stack().size() > 1) stack().pop_back();
}

bool CATransaction::disableActions() { return stack().back().disableActions; }

void CATransaction::setDisableActions(bool disable) { stack().back().disableActions = disable; }

double CATransaction::animationDuration() { return stack().back().animationDuration; }

void CATransaction::setAnimationDuration(double seconds) { stack().back().animationDuration = seconds; }
