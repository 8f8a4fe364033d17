#pragma once

// A storyboard: the scenes of an application's controllers by identifier, the objects of the
// application (its delegate) and the initial controller. Each instantiation makes a new set of
// objects from the scene. The main storyboard is the one the main bundle's information property
// list names under "NSMainStoryboardFile" ("Main" for Resources/Main.storyboard).
// docs/interface-files.md describes the format.

#include <memory>
#include <set>
#include <string>

#include "platform/foundation/NSBundle.h"

class InterfaceDocument;

class PLATFORM_API NSStoryboard : public NSObject {
    OBJC_CLASS(NSStoryboard, NSObject)
public:
    // The extension of a storyboard file.
    static constexpr char fileExtension[] = "storyboard";

    NSStoryboard() = default;
    ~NSStoryboard() override;

    // The main bundle's main storyboard, the same object while the main bundle and its
    // information property list name the same file; nil when none is named or the file is
    // missing. A file that cannot be read or checked throws InterfaceFileError.
    static Ref<NSStoryboard> mainStoryboard();
    // "<name>.storyboard" among the resources of the bundle (nil: the main bundle); nil when there
    // is none. A file that cannot be read or checked throws InterfaceFileError.
    static Ref<NSStoryboard> storyboardWithName(const NSString& name, NSBundle* bundle);

    const NSString& path() const { return path_; }

    // A new controller of the initial scene; nil when the storyboard names none.
    Ref<NSObject> instantiateInitialController();
    // A new controller of the scene with the identifier. Nil when there is no such scene (said
    // once per identifier on the standard error). An object of the scene that cannot be made or
    // set up throws InterfaceFileError.
    Ref<NSObject> instantiateControllerWithIdentifier(const NSString& identifier);
    // Makes the objects of the <application> element and answers its delegate; nil when the
    // storyboard names no application delegate.
    Ref<NSObject> instantiateApplicationDelegate();

private:
    Ref<NSObject> instantiateScene(const std::string& identifier);

    NSString path_;
    std::shared_ptr<const InterfaceDocument> document_;
    std::set<std::string> reportedIdentifiers_;
};
