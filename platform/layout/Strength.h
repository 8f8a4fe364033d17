#pragma once

// How much a constraint matters, as a priority from 1 to 1000. Priority 1000 is required: the
// solver satisfies every required constraint or refuses the one that cannot be. Priorities below
// 1000 are preferences, and they are strictly ordered: the solver first makes the errors of the
// highest priority in use as small as it can, then, without giving any of that back, those of the
// next priority, and so on. So one constraint of priority 251 wins over any number of constraints
// of priority 250. The ordering is exact, not a scale of weights added into one number, so it does
// not run out of precision however many priorities are in use. Within one priority the errors are
// added up, each counted in points of its constraint's expression.
//
// The named strengths sit on the same scale: strong 750, medium 500, weak 250.

#include "platform/Export.h"

namespace layout {

class PLATFORM_API Strength {
public:
    static constexpr double kRequiredPriority = 1000.0;

    // Throws std::invalid_argument unless 1 <= priority <= 1000.
    explicit Strength(double priority);

    static Strength required() { return Strength(kRequiredPriority); }
    static Strength strong() { return Strength(750.0); }
    static Strength medium() { return Strength(500.0); }
    static Strength weak() { return Strength(250.0); }

    double priority() const { return priority_; }
    bool isRequired() const { return priority_ >= kRequiredPriority; }

private:
    double priority_;
};

}  // namespace layout
