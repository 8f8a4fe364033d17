/*
 * Keeps registrations as shared Observation records in a vector guarded by one mutex. A post
 * copies the records whose name matches while holding the lock, then delivers without it. Before
 * each call it checks the record's removed flag, which takeOut sets under the lock, so a removal
 * made mid-delivery stops later calls. Records whose observer or sender has died are gathered
 * during delivery and taken out afterwards through forget. Removal matches records by the address
 * of the observer or token and never calls the object.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>
#include <atomic>

OBJC_CLASS_IMPLEMENTATION(NSNotificationCenter);

struct NSNotificationCenter::Observation {
    // Identity of the observer (or of a block's token) for removal; never dereferenced.
    const NSObject* observerKey = nullptr;
    Weak<NSObject> observer;
    SEL selector = nullptr;
    // Block registrations: the block, and the token kept alive so its address stays its own.
    NotificationBlock block;
    Ref<NSObject> token;
    // Empty means every name; see observes.
    std::optional<NSString> name;
    // Null means any sender. When set, a sender that has died makes the record count as gone.
    const NSObject* senderKey = nullptr;
    Weak<NSObject> sender;
    // Atomic because takeOut writes it under the lock while a delivery reads it without the lock.
    std::atomic<bool> removed{false};

    bool observes(const NSString& posted) const { return !name || *name == posted; }
};

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
    // A function-local static is initialised once, even when the first calls race.
    static NSNotificationCenter* center = make<NSNotificationCenter>().leak();
    return center;
}

void NSNotificationCenter::add(std::shared_ptr<Observation> observation) {
    std::lock_guard guard(mutex_);
    observations_.push_back(std::move(observation));
}

void NSNotificationCenter::addObserver(NSObject* observer, SEL selector, std::optional<NSString> name,
                                       NSObject* object) {
    if (!observer || !selector) return;
    auto observation = std::make_shared<Observation>();
    observation->observerKey = observer;
    observation->observer = observer;
    observation->selector = selector;
    observation->name = std::move(name);
    observation->senderKey = object;
    observation->sender = object;
    add(std::move(observation));
}

Ref<NSObject> NSNotificationCenter::addObserverForName(std::optional<NSString> name, NSObject* object,
                                                       NotificationBlock block) {
    auto token = make<NSObject>();
    // Without a block nothing is registered, but a fresh token is still returned, so the caller
    // can always hand it to removeObserver.
    if (!block) return token;
    auto observation = std::make_shared<Observation>();
    // The token's address is the key, so removeObserver(token) finds this block registration.
    observation->observerKey = token;
    observation->block = std::move(block);
    observation->token = token;
    observation->name = std::move(name);
    observation->senderKey = object;
    observation->sender = object;
    add(std::move(observation));
    return token;
}

NSNotificationCenter::Observations NSNotificationCenter::takeOut(
    const std::function<bool(const Observation&)>& matches) {
    Observations taken;
    std::lock_guard guard(mutex_);
    // stable_partition keeps the unmatched records at the front in registration order. The matched
    // ones, from kept to the end, are flagged and moved into taken.
    auto kept = std::stable_partition(observations_.begin(), observations_.end(),
                                      [&](const auto& observation) { return !matches(*observation); });
    for (auto it = kept; it != observations_.end(); ++it) {
        (*it)->removed = true;
        taken.push_back(std::move(*it));
    }
    observations_.erase(kept, observations_.end());
    return taken;
}

void NSNotificationCenter::removeObserver(NSObject* observer) {
    if (!observer) return;
    takeOut([&](const Observation& o) { return o.observerKey == observer; });
}

void NSNotificationCenter::removeObserver(NSObject* observer, std::optional<NSString> name, NSObject* object) {
    if (!observer) return;
    takeOut([&](const Observation& o) {
        // A registration for every name is not removed by a call that names one. In that case
        // o.name is empty and compares unequal to a filled name.
        return o.observerKey == observer && (!name || o.name == name) && (!object || o.senderKey == object);
    });
}

void NSNotificationCenter::forget(const Observations& gone) {
    if (gone.empty()) return;
    takeOut([&](const Observation& o) {
        // Matches by record address, so only the exact records seen dead in this post are taken
        // out.
        return std::any_of(gone.begin(), gone.end(), [&](const auto& g) { return g.get() == &o; });
    });
}

void NSNotificationCenter::postNotificationName(const NSString& name, NSObject* object) {
    postNotification(make<NSNotification>(name, object));
}

void NSNotificationCenter::postNotification(NSNotification* notification) {
    if (!notification) return;
    Observations candidates;
    {
        std::lock_guard guard(mutex_);
        for (const auto& observation : observations_) {
            // Only the name is checked under the lock; the sender filter needs its weak reference
            // resolved, which happens outside.
            if (observation->observes(notification->name())) candidates.push_back(observation);
        }
    }
    // Weak references are resolved outside the lock: releasing the last reference to an object
    // runs its teardown, which may remove observers from this center.
    Observations gone;
    for (const auto& observation : candidates) {
        if (observation->removed) continue;
        if (observation->senderKey) {
            Ref<NSObject> sender = observation->sender.lock();
            if (!sender) {
                gone.push_back(observation);
                continue;
            }
            if (sender.get() != notification->object()) continue;
        }
        // Block records hold no observer, so they are called before the observer lookup, which
        // would otherwise find nothing and drop them.
        if (observation->block) {
            observation->block(notification);
            continue;
        }
        Ref<NSObject> observer = observation->observer.lock();
        if (!observer) {
            gone.push_back(observation);
            continue;
        }
        // If the handler throws, the exception leaves the loop and forget is not reached for this
        // post.
        objc::send<void>(observer.get(), observation->selector, notification);
    }
    forget(gone);
}
