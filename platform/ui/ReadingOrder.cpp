/*
 * Sorts the indices stably by top edge, then sweeps the sorted list into rows and sorts each row
 * by left edge.
 */
#include "platform/ui/ReadingOrder.h"

#include <algorithm>
#include <numeric>

std::vector<std::size_t> readingOrder(const std::vector<NSRect>& boxes) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].origin.y < boxes[b].origin.y; });
    for (std::size_t rowStart = 0; rowStart < order.size();) {
        const CGFloat rowBottom = CGRectGetMaxY(boxes[order[rowStart]]);
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < order.size() && CGRectGetMidY(boxes[order[rowEnd]]) <= rowBottom) ++rowEnd;
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         order.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [&](std::size_t a, std::size_t b) { return boxes[a].origin.x < boxes[b].origin.x; });
        rowStart = rowEnd;
    }
    return order;
}
