// A front called through nil is a programming error: a debug build stops there with a message
// naming the class and the selector. The call itself is undefined behaviour in C++ (a member call
// on a null pointer), so the sanitizer build's own report may come first; either stops the
// program. objc::send is the call that answers nil with zero. Release builds do not check.

#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/NSObject.h"

namespace {

TEST(FrontThroughNilTest, DebugBuildsStopNamingClassAndSelector) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not check";
#endif
    // What every front sends through, as a front calls it.
    EXPECT_DEATH(objc::detail::sendFromFront<std::string>(nullptr, "NSObject", sel_registerName("description")),
                 R"(-\[NSObject description\] called through nil)");
    // A front itself, through a reference that turned out nil at run time.
    Ref<NSObject> gone = Weak<NSObject>().lock();
    EXPECT_DEATH(gone->description(),
                 R"((-\[NSObject description\] called through nil|member call on null pointer of type 'NSObject'))");

    EXPECT_EQ(objc::send<std::string>(gone.get(), sel_registerName("description")), "");
}

}  // namespace
