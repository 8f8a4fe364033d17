/*
 * Makes a main-storyboard scene by identifier. Both a missing storyboard and an InterfaceFileError
 * become a nil result with one line on standard error naming the scene. Other exceptions are not
 * caught here.
 */
#include "installer/shell/MainStoryboard.h"

#include <cstdio>

#include "platform/ui/InterfaceFileError.h"

namespace MainStoryboard {

Ref<NSObject> instantiateScene(const NSString& identifier) {
    try {
        Ref<NSStoryboard> storyboard = NSStoryboard::mainStoryboard();
        if (!storyboard) {
            std::fprintf(stderr, "VelmoInstaller: no main storyboard for the scene \"%s\"\n",
                         identifier.UTF8String().c_str());
            return nullptr;
        }
        // The class of the made controller is checked by the instantiate template, not here.
        return storyboard->instantiateControllerWithIdentifier(identifier);
    } catch (const InterfaceFileError& error) {
        std::fprintf(stderr, "VelmoInstaller: the scene \"%s\" cannot be made: %s\n", identifier.UTF8String().c_str(),
                     error.what());
        return nullptr;
    }
}

}  // namespace MainStoryboard
