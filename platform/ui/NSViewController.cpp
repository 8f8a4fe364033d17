/*
 * Makes a controller's view on demand. viewImpl runs loadView under a re-entrance flag, then
 * viewDidLoad if a view resulted. loadViewImpl first takes the view a storyboard scene made.
 * Otherwise it instantiates the interface file that nibName finds in bundleForNib, with the
 * controller as owner. It throws InterfaceFileError when no name resolves, no file loads, or the
 * file sets no view. nibName answers the class name only when the bundle has a file of that name,
 * so an empty name tells loadView there is nothing to load.
 */
#include "platform/ui/NSViewController.h"

#include "platform/ui/InterfaceFileError.h"
#include "platform/ui/NSNib.h"

OBJC_CLASS_IMPLEMENTATION(NSViewController);

NSViewController::NSViewController() = default;

NSViewController::NSViewController(NSString nibName, NSBundle* bundle)
    : nibName_(std::move(nibName)), nibBundle_(bundle) {}

NSViewController::~NSViewController() = default;

// Same effect as the two-argument constructor, for controllers made by class name; a null bundle
// stays null and bundleForNib reads it as the main bundle.
void NSViewController::initWithNibNameImpl(NSString nibName, NSBundle* bundle) {
    nibName_ = std::move(nibName);
    nibBundle_ = bundle;
}

bool NSViewController::initWithCoderImpl(NSCoder*) { return true; }

void NSViewController::awakeFromNibImpl() {}

NSString NSViewController::nibName() const {
    if (!nibName_.isEmpty()) return nibName_;
    NSString className = NSStringFromClass(const_cast<NSViewController*>(this)->class_());
    return bundleForNib()->pathForResource(className, NSNib::fileExtension) ? className : NSString();
}

Ref<NSBundle> NSViewController::bundleForNib() const { return nibBundle_ ? nibBundle_ : NSBundle::mainBundle(); }

NSView* NSViewController::viewImpl() {
    // A loadView that asks for the view gets nil rather than loading again.
    if (!view_ && !loadingView_) {
        {
            // The guard clears loadingView_ even when loadView throws, so a later call to view
            // tries loading again instead of answering nil for good.
            loadingView_ = true;
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } reset{loadingView_};
            loadView();
        }
        // Runs after the guard is gone, so asking for the view inside viewDidLoad returns it;
        // skipped when loadView left no view.
        if (view_) viewDidLoad();
    }
    return view_.get();
}

void NSViewController::setViewImpl(NSView* view) { view_ = view; }

void NSViewController::loadViewImpl() {
    if (sceneView_) {
        // std::exchange empties sceneView_, so the scene's view is handed over once and not kept a
        // second time.
        setView(std::exchange(sceneView_, nullptr).get());
        return;
    }
    Ref<NSBundle> bundle = bundleForNib();
    const NSString name = nibName();
    if (name.isEmpty()) {
        const NSString expected = bundle->resourcePath().stringByAppendingPathComponent(
            NSStringFromClass(class_()).stringByAppendingPathExtension(NSNib::fileExtension));
        throw InterfaceFileError(expected.UTF8String(), 0, "",
                                 std::string("missing: ") + object_getClassName(this) +
                                     " has no view from a storyboard, no nib name and no interface file of its own");
    }
    Ref<NSNib> nib = NSNib::nibWithNibNamed(name, bundle);
    if (!nib) {
        throw InterfaceFileError(name.stringByAppendingPathExtension(NSNib::fileExtension).UTF8String(), 0, "",
                                 "missing: no such interface file in " + bundle->resourcePath().UTF8String());
    }
    // Instantiating with this controller as owner is what can set view_, which the check below
    // relies on.
    nibObjects_ = nib->instantiateWithOwner(this);
    if (!view_) {
        throw InterfaceFileError(nib->path().UTF8String(), 0, "",
                                 std::string("gives its owner, a ") + object_getClassName(this) +
                                     ", no view (an <owner> element with a <view>)");
    }
}

void NSViewController::viewDidLoadImpl() {}
void NSViewController::viewWillAppearImpl() {}
void NSViewController::viewDidAppearImpl() {}
void NSViewController::viewWillDisappearImpl() {}
void NSViewController::viewDidDisappearImpl() {}
