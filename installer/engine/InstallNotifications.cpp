/*
 * Expands the notification table twice: once into the seven name functions, and once into a list
 * that pairs each name function with its reaction's selector. observeAll and removeAll walk that
 * one list on the default center, so subscribing and unsubscribing cover the same seven names in
 * the same order.
 */
#include "installer/engine/InstallNotifications.h"

#include "platform/foundation/NSNotificationCenter.h"

namespace InstallNotification {

// Each name is made once, on first use, and kept for the life of the process.
#define VELMO_INSTALL_NOTIFICATION_NAME_(name, suffix, reaction, selector)                    \
    const NSString& name() {                                                                 \
        static const NSString* text = new NSString("com.velmo.installer.notification." suffix); \
        return *text;                                                                        \
    }
// Each expansion defines a function that answers the fixed prefix joined with the table's suffix,
// such as the prefix followed by "downloader.progress".
VELMO_INSTALL_NOTIFICATIONS(VELMO_INSTALL_NOTIFICATION_NAME_)
#undef VELMO_INSTALL_NOTIFICATION_NAME_

namespace {

struct Reaction {
    const NSString& (*name)();
    const char* selector;
};

#define VELMO_INSTALL_NOTIFICATION_REACTION_ENTRY_(name, suffix, reaction, selector) {name, selector},
// This list comes from the same table as the names and the header's reaction methods, so a new
// table line reaches all three.
const Reaction kReactions[] = {VELMO_INSTALL_NOTIFICATIONS(VELMO_INSTALL_NOTIFICATION_REACTION_ENTRY_)};
#undef VELMO_INSTALL_NOTIFICATION_REACTION_ENTRY_

}  // namespace

void observeAll(NSObject* observer) {
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    for (const Reaction& reaction : kReactions) {
        // sel_registerName answers the selector for the table's text; the nil object subscribes to
        // the name from any sender.
        center->addObserver(observer, sel_registerName(reaction.selector), reaction.name(), nullptr);
    }
}

void removeAll(NSObject* observer) {
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    for (const Reaction& reaction : kReactions) center->removeObserver(observer, reaction.name(), nullptr);
}

}  // namespace InstallNotification
