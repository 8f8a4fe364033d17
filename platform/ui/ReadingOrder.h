#pragma once

// The order in which a person reads boxes laid out on a window: rows from the top down, a box
// joining the row above when its middle lies within that row's height; left to right within a row.
// The keyboard's focus moves in this order, and a screen reader meets a window's elements in it.

#include <cstddef>
#include <vector>

#include "platform/foundation/CGGeometry.h"

// The indices of `boxes` in reading order. The boxes are in coordinates whose y grows downwards
// (host coordinates); boxes alike keep their order.
PLATFORM_API std::vector<std::size_t> readingOrder(const std::vector<NSRect>& boxes);
