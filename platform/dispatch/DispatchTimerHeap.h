#pragma once

// Blocks waiting for their deadlines, earliest first; equal deadlines in the order they were
// pushed. Not locked: its owner (the main run loop, the timer thread) guards it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/dispatch/DispatchBlock.h"
#include "platform/dispatch/DispatchTime.h"

class DispatchTimerHeap {
public:
    // `order` is the owner's running submission number: it breaks ties between equal deadlines.
    void push(DispatchTime deadline, std::uint64_t order, DispatchBlock block);

    // Removes and answers the earliest block if its deadline is not after `now` and it was pushed
    // before `orderLimit`; nothing otherwise.
    std::optional<DispatchBlock> popDue(DispatchTime now, std::uint64_t orderLimit);

    std::optional<DispatchTime> nextDeadline() const;

private:
    struct Entry {
        DispatchTime deadline;
        std::uint64_t order;
        DispatchBlock block;
    };
    // A max-heap on "later": the front is the earliest entry.
    static bool later(const Entry& a, const Entry& b);

    std::vector<Entry> entries_;
};
