/*
 * Exercises a notification center by registering NotificationProbe objects as observers and
 * checking what each handler records. Each probe appends its label to a log owned by the fixture,
 * so a test reads from that one vector both which observers ran and in what order. The tests cover
 * name and sender filters, delivery order, and removal by observer, name or sender. They also
 * cover registry changes made from inside a handler, observers and senders released before or
 * during a post, delivery on the posting thread, block observers held by tokens, and the
 * process-wide default center.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"

// Records what it receives through its notification handler, in a log shared with other probes.
class NotificationProbe : public NSObject {
    OBJC_CLASS(NotificationProbe, NSObject)
public:
    // Declares the selector the tests register with; receivedImpl further down supplies its body,
    // and objcSel_received() is what observe passes to addObserver.
    OBJC_METHOD(void, received, "receivedWithSender:", NSNotification*)

    NotificationProbe() = default;
    NotificationProbe(std::string label, std::vector<std::string>* log) : label(std::move(label)), log(log) {}

    std::string label;
    // Not owned: it points at the fixture's log, so a probe must not outlive the fixture that made
    // it. When it is null, nothing is logged.
    std::vector<std::string>* log = nullptr;
    Ref<NSNotification> last;
    // Thread that last ran the handler, read by the posting-thread test.
    std::thread::id thread;
    // Optional hook run after logging, so a test can change the center or release objects in the
    // middle of a delivery.
    std::function<void()> onReceive;
};
OBJC_CLASS_IMPLEMENTATION(NotificationProbe);
// Keeps a strong reference to the latest notification so tests can compare it after the post
// returns. The label is logged before onReceive runs, so a handler that changes the registry still
// appears in the log itself.
void NotificationProbe::receivedImpl(NSNotification* notification) {
    last = notification;
    thread = std::this_thread::get_id();
    if (log) log->push_back(label);
    if (onReceive) onReceive();
}

namespace {

const NSString kProgress("com.velmo.installer.notification.downloader.progress");
const NSString kFinished("com.velmo.installer.notification.downloader.finished");

class NotificationCenterTest : public ::testing::Test {
protected:
    Ref<NotificationProbe> probe(const char* label) { return make<NotificationProbe>(label, &log); }
    // Registers p with the probe selector. A nullopt name matches any name and a null object
    // matches any sender, as the filter cases below check.
    void observe(NotificationProbe* p, std::optional<NSString> name, NSObject* object = nullptr) {
        center->addObserver(p, NotificationProbe::objcSel_received(), std::move(name), object);
    }

    // A fresh center for each test, so registrations never leak between tests or into the default
    // center.
    Ref<NSNotificationCenter> center = make<NSNotificationCenter>();
    std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, SelectorReceivesThePostedNotification) {
    auto p = probe("p");
    auto sender = make<NSObject>();
    observe(p, kProgress);
    center->postNotificationName(kProgress, sender);
    ASSERT_TRUE(p->last);
    EXPECT_EQ(p->last->name(), kProgress);
    EXPECT_EQ(p->last->object(), sender.get());

    // The posted object itself must reach the handler, not a rebuilt one; with no sender given,
    // its object is null.
    auto posted = make<NSNotification>(kProgress);
    center->postNotification(posted);
    EXPECT_EQ(p->last, posted) << "the very notification posted";
    EXPECT_EQ(p->last->object(), nullptr);
}

TEST_F(NotificationCenterTest, NamesAndSendersFilter) {
    auto mine = make<NSObject>();
    auto theirs = make<NSObject>();
    struct Case {
        std::optional<NSString> name;
        NSObject* filter;
        NSString posted;
        NSObject* sender;
        bool delivered;
    };
    // Each case registers a new probe, posts once and removes the probe, so earlier cases never
    // deliver to later ones. For example, the case with filter mine and sender nullptr is not
    // delivered: a sender filter needs that exact sender, while a null filter accepts any sender.
    for (const auto& c : std::vector<Case>{
             {kProgress, nullptr, kProgress, nullptr, true},
             {kProgress, nullptr, kFinished, nullptr, false},
             {kProgress, nullptr, kProgress, theirs, true},
             {kProgress, mine, kProgress, mine, true},
             {kProgress, mine, kProgress, theirs, false},
             {kProgress, mine, kProgress, nullptr, false},
             {std::nullopt, nullptr, kFinished, theirs, true},
             {std::nullopt, mine, kFinished, mine, true},
             {std::nullopt, mine, kFinished, theirs, false},
         }) {
        auto p = probe("p");
        observe(p, c.name, c.filter);
        center->postNotificationName(c.posted, c.sender);
        EXPECT_EQ(p->last != nullptr, c.delivered)
            << (c.name ? c.name->UTF8String() : "any name") << (c.filter ? " from mine" : "") << " posted "
            << c.posted.UTF8String() << (c.sender == mine ? " by mine" : c.sender ? " by theirs" : "");
        center->removeObserver(p);
    }
}

TEST_F(NotificationCenterTest, DeliveryFollowsRegistrationOrder) {
    auto c = probe("c"), a = probe("a"), b = probe("b");
    observe(c, kProgress);
    observe(a, std::nullopt);
    observe(b, kProgress);
    observe(c, kProgress);  // a second registration is a second delivery
    center->postNotificationName(kProgress, nullptr);
    // c was registered before a and b and again after them, so it is delivered first and last.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "b", "c"}));
}

TEST_F(NotificationCenterTest, RemovalByObserverNameAndSender) {
    auto sender = make<NSObject>();
    auto p = probe("p");
    // Posts a progress notification with no sender and a finished notification from sender, and
    // returns how many deliveries the two posts made.
    auto post = [&] {
        log.clear();
        center->postNotificationName(kProgress, nullptr);
        center->postNotificationName(kFinished, sender);
        return log.size();
    };
    auto registerBoth = [&] {
        observe(p, kProgress);
        observe(p, kFinished, sender);
    };
    registerBoth();
    ASSERT_EQ(post(), 2u);
    center->removeObserver(p, kProgress, nullptr);
    EXPECT_EQ(post(), 1u) << "only the progress registration is gone";
    // A removal naming a sender only drops registrations filtered on that same sender; a fresh
    // object matches none of them.
    center->removeObserver(p, std::nullopt, make<NSObject>());
    EXPECT_EQ(post(), 1u) << "another sender matches nothing";
    // A nullopt name matches any name, so this drops the finished registration that was filtered
    // on sender.
    center->removeObserver(p, std::nullopt, sender);
    EXPECT_EQ(post(), 0u);
    registerBoth();
    // With neither name nor sender given, every registration of p goes.
    center->removeObserver(p);
    EXPECT_EQ(post(), 0u);
}

// During the first post, first's handler removes removed and adds added. The removal applies
// before removed's turn comes, while added only joins from the next post, where it runs after last
// because it registered later.
TEST_F(NotificationCenterTest, ChangesDuringDeliveryApplyAtOnceForRemovalAndNextPostForAdding) {
    auto first = probe("first"), removed = probe("removed"), last = probe("last"), added = probe("added");
    bool changed = false;
    first->onReceive = [&] {
        // std::exchange returns the old flag and sets it, so the change runs on the first delivery
        // only; otherwise the second post would add added a second time.
        if (std::exchange(changed, true)) return;
        center->removeObserver(removed);
        observe(added, kProgress);
    };
    for (auto* p : {first.get(), removed.get(), last.get()}) observe(p, kProgress);
    center->postNotificationName(kProgress, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
    log.clear();
    center->postNotificationName(kProgress, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last", "added"}));
}

TEST_F(NotificationCenterTest, DeadObserversAreSkipped) {
    auto first = probe("first"), last = probe("last");
    auto doomed = probe("doomed");
    // Weak reference used to confirm that doomed really died during the post.
    Weak<NotificationProbe> watch = doomed;
    auto released = probe("released");
    for (auto* p : {first.get(), doomed.get(), released.get(), last.get()}) observe(p, kProgress);
    // One observer dies before the post, another during it, released by an earlier handler.
    released = nullptr;
    // first is delivered before doomed, so dropping the test's last strong reference here kills
    // doomed before its turn, and the center must skip it.
    first->onReceive = [&] { doomed = nullptr; };
    center->postNotificationName(kProgress, nullptr);
    EXPECT_FALSE(watch.lock());
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
    center->postNotificationName(kProgress, nullptr);
    // Dead entries are skipped on later posts as well, and first and last are still delivered.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last", "first", "last"}));
}

// Once the filtered sender is released, neither a null sender nor a new object matches the
// registration.
TEST_F(NotificationCenterTest, SenderFilterOfAGoneSenderMatchesNothing) {
    auto p = probe("p");
    auto sender = make<NSObject>();
    observe(p, kProgress, sender);
    sender = nullptr;
    center->postNotificationName(kProgress, nullptr);
    center->postNotificationName(kProgress, make<NSObject>());
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationCenterTest, DeliveryHappensOnThePostingThread) {
    auto p = probe("p");
    observe(p, kProgress);
    std::thread::id poster;
    // The handler runs within postNotificationName on the worker, so after join the probe holds
    // the worker's id.
    std::thread worker([&] {
        poster = std::this_thread::get_id();
        center->postNotificationName(kProgress, nullptr);
    });
    worker.join();
    EXPECT_EQ(p->thread, poster);
    EXPECT_NE(p->thread, std::this_thread::get_id());
}

TEST_F(NotificationCenterTest, BlockObserversLiveUntilTheirTokenIsRemoved) {
    std::vector<std::string> names;
    // The returned token is the only handle for removal. Its nullopt name and null sender receive
    // both names until the token is removed.
    Ref<NSObject> token = center->addObserverForName(std::nullopt, nullptr, [&](NSNotification* n) {
        names.push_back(n->name().UTF8String());
    });
    center->postNotificationName(kProgress, nullptr);
    center->postNotificationName(kFinished, nullptr);
    center->removeObserver(token);
    center->postNotificationName(kProgress, nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{kProgress.UTF8String(), kFinished.UTF8String()}));
}

TEST_F(NotificationCenterTest, AnObserverWithoutTheMethodIsAnError) {
    auto plain = make<NSObject>();
    center->addObserver(plain, NotificationProbe::objcSel_received(), kProgress, nullptr);
    // Registration does not check the selector; the error only surfaces when a post calls it on an
    // object that lacks it.
    EXPECT_THROW(center->postNotificationName(kProgress, nullptr), objc::UnrecognizedSelector);
}

// Uses the shared center rather than the fixture's and checks that two calls, one of them on
// another thread, return the same pointer.
TEST(NotificationCenter, DefaultCenterIsOneForTheProcess) {
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    EXPECT_EQ(center, NSNotificationCenter::defaultCenter());
    NSNotificationCenter* seenByWorker = nullptr;
    std::thread([&] { seenByWorker = NSNotificationCenter::defaultCenter(); }).join();
    EXPECT_EQ(seenByWorker, center);
}

}  // namespace
