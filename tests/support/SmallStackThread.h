#pragma once

// Runs a test's body on a thread with a small stack, to show that recursive work stays within
// what a secondary thread has: running out of it stops the test program with a crash.

#include <cstddef>
#include <functional>

namespace zrtest {

// A sixteenth of the 8 MiB a thread gets by default; the sanitizer build's instrumented frames
// are about four times larger, and so is its small stack.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kSmallThreadStack = 2048 * 1024;
#else
inline constexpr std::size_t kSmallThreadStack = 512 * 1024;
#endif

// Runs `body` on a new thread whose stack has `stackBytes` and waits for it to end. Fails the
// test when the thread cannot be started.
void runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& body);

}  // namespace zrtest
