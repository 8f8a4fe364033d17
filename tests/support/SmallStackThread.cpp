/*
 * Starts a pthread with a chosen stack size, runs the given body on it and joins it, failing the
 * test through gtest assertions when the size is refused or the thread cannot start.
 */
#include "tests/support/SmallStackThread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>

namespace zrtest {

namespace {

// Has the signature pthread_create wants: its argument is the caller's std::function, which
// runOnThreadWithStack joins before it returns.
void* runBody(void* body) {
    (*static_cast<const std::function<void()>*>(body))();
    return nullptr;
}

}  // namespace

void runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& body) {
    pthread_attr_t attributes;
    ASSERT_EQ(::pthread_attr_init(&attributes), 0);
    const int sized = ::pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    // A refused stack size is carried into `started`, so that one assertion reports either failure
    // with its error number.
    const int started = sized == 0 ? ::pthread_create(&thread, &attributes, runBody, const_cast<std::function<void()>*>(&body)) : sized;
    ::pthread_attr_destroy(&attributes);
    ASSERT_EQ(started, 0) << "cannot start a thread with a stack of " << stackBytes << " bytes: " << std::strerror(started);
    ASSERT_EQ(::pthread_join(thread, nullptr), 0);
}

}  // namespace zrtest
