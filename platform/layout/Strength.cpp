/*
 * Validates the priority when a Strength is made, so each Strength holds a priority within
 * 1...1000.
 */
#include "platform/layout/Strength.h"

#include <stdexcept>

#include "platform/layout/Expression.h"

namespace layout {

Strength::Strength(double priority) : priority_(priority) {
    // Written negated so that a NaN priority fails the check too.
    if (!(priority >= 1.0 && priority <= kRequiredPriority)) {
        throw std::invalid_argument("layout::Strength: priority " + formatNumber(priority) +
                                    " is outside 1...1000");
    }
}

}  // namespace layout
