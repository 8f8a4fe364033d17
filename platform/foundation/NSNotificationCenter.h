#pragma once

// Delivers posted notifications to the observers registered for them.
//
// - Delivery is synchronous, on the posting thread, in the order the observers registered.
// - Observers are held weakly: one that has died is skipped and forgotten, never called.
// - An observer removed while a post is being delivered (by another observer's handler) is not
//   called for the rest of it; observers added during a delivery wait for the next post.
// - A nil name (std::nullopt) observes every name; a nil object observes every sender. A
//   sender filter matches by identity and matches nothing once that sender is gone.
//
// Registration may happen on any thread; no lock is held while an observer runs, so handlers
// may register, remove and post themselves. An exception thrown by a handler (for instance an
// unrecognized selector) ends the delivery and comes out of the post.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/NSNotification.h"

class PLATFORM_API NSNotificationCenter : public NSObject {
    OBJC_CLASS(NSNotificationCenter, NSObject)
public:
    NSNotificationCenter() = default;

    // The process-wide center; never destroyed.
    static NSNotificationCenter* defaultCenter();

    // Calls `selector` on observer with the notification as its one argument (a method taking one
    // object). A nil observer or selector registers nothing.
    void addObserver(NSObject* observer, SEL selector, std::optional<NSString> name, NSObject* object);
    // nullptr would silently convert to the empty name; "every name" is std::nullopt (here and
    // below).
    void addObserver(NSObject* observer, SEL selector, std::nullptr_t name, NSObject* object) = delete;

    // Calls block with each matching notification until the returned token is removed with
    // removeObserver; the center keeps the block (and what it captures) until then.
    using NotificationBlock = std::function<void(NSNotification*)>;
    Ref<NSObject> addObserverForName(std::optional<NSString> name, NSObject* object, NotificationBlock block);
    Ref<NSObject> addObserverForName(std::nullptr_t name, NSObject* object, NotificationBlock block) = delete;

    // Every registration of observer.
    void removeObserver(NSObject* observer);
    // The registrations of observer for name and object; nil name or object matches any.
    void removeObserver(NSObject* observer, std::optional<NSString> name, NSObject* object);
    void removeObserver(NSObject* observer, std::nullptr_t name, NSObject* object) = delete;

    void postNotification(NSNotification* notification);
    void postNotificationName(const NSString& name, NSObject* object);

private:
    struct Observation;
    using Observations = std::vector<std::shared_ptr<Observation>>;

    void add(std::shared_ptr<Observation> observation);
    // Takes the matching registrations out; they are released by the caller, outside the lock.
    Observations takeOut(const std::function<bool(const Observation&)>& matches);
    void forget(const Observations& gone);

    std::mutex mutex_;
    Observations observations_;
};
