// Views, windows and layers take messages on the main thread only. A debug build stops a message
// sent to one from another thread, naming the class and the selector; other objects take messages
// anywhere. Release builds do not check.

#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/quartz/CALayer.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

class MainThreadRuleTest : public HeadlessApplicationTest {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "release builds do not check the thread";
#endif
        HeadlessApplicationTest::SetUp();
    }

    // Runs `send` on a thread of its own and waits for it.
    static void fromAnotherThread(const std::function<void()>& send) { std::thread(send).join(); }
};

TEST_F(MainThreadRuleTest, MessagesFromAnotherThreadStop) {
    Ref<NSView> view = make<NSView>(NSMakeRect(0, 0, 10, 10));
    Ref<NSButton> button = make<NSButton>(NSMakeRect(0, 0, 10, 10));
    Ref<CALayer> layer = make<CALayer>();
    Ref<NSWindow> window =
        make<NSWindow>(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);

    EXPECT_DEATH(fromAnotherThread([&] { view->setHidden(true); }), R"(-\[NSView setHidden:\] sent off the main thread)");
    EXPECT_DEATH(fromAnotherThread([&] { button->setHidden(true); }),
                 R"(-\[NSButton setHidden:\] sent off the main thread)");
    EXPECT_DEATH(fromAnotherThread([&] { layer->setOpacity(0.5f); }),
                 R"(-\[CALayer setOpacity:\] sent off the main thread)");
    EXPECT_DEATH(fromAnotherThread([&] { window->setTitle("Elsewhere"); }),
                 R"(-\[NSWindow setTitle:\] sent off the main thread)");
}

TEST_F(MainThreadRuleTest, OtherObjectsAndTheMainThreadAreLeftAlone) {
    Ref<NSObject> plain = make<NSObject>();
    std::string described;
    fromAnotherThread([&] { described = plain->description(); });
    EXPECT_NE(described.find("NSObject"), std::string::npos);

    Ref<NSView> view = make<NSView>(NSMakeRect(0, 0, 10, 10));
    view->setHidden(true);
    EXPECT_TRUE(view->isHidden());
}

}  // namespace
