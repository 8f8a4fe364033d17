#pragma once

// A controller of one view tree: a screen. Its view is made when it is first asked for: `view`
// calls loadView, then viewDidLoad, once. loadView takes the view a storyboard made for the
// controller, else loads the controller's own interface file — the file named by nibName, or a
// file named after the controller's class ("Alert.interface") among the bundle's resources — with
// the controller as the file's owner (see NSNib). The view tree belongs to the controller: it goes
// with the controller unless a window still shows it.
//
// viewWillAppear / viewDidAppear are sent when the view goes on screen as the content of a
// window (the window ordered in, or the controller made the content view controller of a visible
// window, a sheet included), viewWillDisappear / viewDidDisappear when it leaves.
//
// Made by class name (storyboards), a controller is default-constructed and sent initWithCoder:;
// made by code it is constructed with a nib name and bundle, or plainly (no nib name: the file
// named after the class). Subclasses set their defaults in their constructors, which run on
// every path, and may override the two init hooks as well.

#include "platform/foundation/NSBundle.h"
#include "platform/ui/NSCoder.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSView.h"

class PLATFORM_API NSViewController : public NSResponder {
    OBJC_CLASS(NSViewController, NSResponder)
public:
    NSViewController();
    NSViewController(NSString nibName, NSBundle* bundle);
    ~NSViewController() override;

    // ---- made by name ----
    // Takes the nib name and bundle; subclasses that are made this way do their set-up here.
    OBJC_METHOD(void, initWithNibName, "initWithNibName:bundle:", NSString, NSBundle*)
    // Sent by the interface-file loader before properties and outlets are set; answers whether
    // the controller could be made from the coder's element (NSViewController's always can).
    OBJC_METHOD(bool, initWithCoder, "initWithCoder:", NSCoder*)
    // Sent once every object of the file is made and connected.
    OBJC_METHOD(void, awakeFromNib, "awakeFromNib")

    // The name given, else the class name when the bundle has a file of that name; empty otherwise.
    NSString nibName() const;
    // The bundle given; nil means the main bundle.
    Ref<NSBundle> nibBundle() const { return nibBundle_; }

    // ---- the view ----
    OBJC_METHOD(NSView*, view, "view")
    OBJC_METHOD(void, setView, "setView:", NSView*)
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    // Makes the view (see above); throws when there is nothing to make it from.
    OBJC_METHOD(void, loadView, "loadView")
    OBJC_METHOD(void, viewDidLoad, "viewDidLoad")
    OBJC_METHOD(void, viewWillAppear, "viewWillAppear")
    OBJC_METHOD(void, viewDidAppear, "viewDidAppear")
    OBJC_METHOD(void, viewWillDisappear, "viewWillDisappear")
    OBJC_METHOD(void, viewDidDisappear, "viewDidDisappear")

    OBJC_PROPERTY(NSString, title, setTitle)
    OBJC_PROPERTY(Ref<NSObject>, representedObject, setRepresentedObject)

    // The storyboard that made the controller; nil for one made by code.
    Ref<NSStoryboard> storyboard() const { return storyboard_; }

    // ---- for the interface-file loader ----
    void setStoryboard(NSStoryboard* storyboard) { storyboard_ = storyboard; }
    // The view a storyboard scene made for the controller; loadView makes it the view.
    void setViewFromInterfaceFile(NSView* view) { sceneView_ = view; }

private:
    Ref<NSBundle> bundleForNib() const;

    NSString nibName_;
    Ref<NSBundle> nibBundle_;
    Ref<NSView> view_;
    Ref<NSView> sceneView_;
    Ref<NSStoryboard> storyboard_;
    // The objects an own interface file made besides the view, kept for the controller's life.
    std::vector<Ref<NSObject>> nibObjects_;
    bool loadingView_ = false;
};
