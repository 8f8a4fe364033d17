#pragma once

// The screens' way to the main storyboard's scenes ("loading", "failed"). A scene that is missing,
// cannot be made or makes a controller of another class gives nil, and the caller stays where it
// is; what went wrong is said on the standard error.

#include "platform/ui/NSStoryboard.h"

namespace MainStoryboard {

Ref<NSObject> instantiateScene(const NSString& identifier);

template <class Controller>
Ref<Controller> instantiate(const NSString& identifier) {
    Ref<NSObject> made = instantiateScene(identifier);
    if (!made || !made->isKindOfClass(Controller::staticClass())) return nullptr;
    return Ref<Controller>(static_cast<Controller*>(made.get()));
}

}  // namespace MainStoryboard
