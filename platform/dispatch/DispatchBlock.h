#pragma once

// The unit of work every queue, run loop and timer accepts.

#include <functional>

using DispatchBlock = std::function<void()>;
