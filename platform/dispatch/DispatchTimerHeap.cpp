/*
 * Keeps pending blocks in a vector arranged as a binary heap by deadline, then order, so push and
 * popDue take logarithmic time and nextDeadline reads the front.
 */
#include "platform/dispatch/DispatchTimerHeap.h"

#include <algorithm>
#include <utility>

bool DispatchTimerHeap::later(const Entry& a, const Entry& b) {
    if (a.deadline != b.deadline) return a.deadline > b.deadline;
    return a.order > b.order;
}

void DispatchTimerHeap::push(DispatchTime deadline, std::uint64_t order, DispatchBlock block) {
    entries_.push_back(Entry{deadline, order, std::move(block)});
    std::push_heap(entries_.begin(), entries_.end(), later);
}

std::optional<DispatchBlock> DispatchTimerHeap::popDue(DispatchTime now, std::uint64_t orderLimit) {
    if (entries_.empty()) return std::nullopt;
    const Entry& first = entries_.front();
    // Only the front is examined: if the earliest entry is not yet due or was pushed at or after
    // orderLimit, nothing is answered.
    if (first.deadline > now || first.order >= orderLimit) return std::nullopt;
    std::pop_heap(entries_.begin(), entries_.end(), later);
    DispatchBlock block = std::move(entries_.back().block);
    entries_.pop_back();
    return block;
}

std::optional<DispatchTime> DispatchTimerHeap::nextDeadline() const {
    if (entries_.empty()) return std::nullopt;
    return entries_.front().deadline;
}
