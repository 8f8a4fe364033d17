#pragma once

// The gallery's screen. Its view comes from the storyboard; once loaded it styles what the
// storyboard cannot say (attributed runs, the layer's look) and answers the buttons: each action
// reports itself in the status label, "Show sheet" shows the storyboard's sheet scene as a sheet
// of the window, "Motion and layout" opens the motion window (GalleryMotionController) and "Kit"
// the kit's window (GalleryKitController).

#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"
#include "platform/ui/NSWindowController.h"

class GalleryViewController : public NSViewController {
    OBJC_CLASS(GalleryViewController, NSViewController)
public:
    OBJC_PROPERTY(Weak<NSTextField>, attributedLabel, setAttributedLabel)
    OBJC_PROPERTY(Weak<NSTextField>, statusLabel, setStatusLabel)
    OBJC_PROPERTY(Weak<NSView>, layerView, setLayerView)
    OBJC_OVERRIDE(void, viewDidLoad)
    OBJC_METHOD(void, borderedButtonClicked, "borderedButtonClicked:", NSObject*)
    OBJC_METHOD(void, borderlessButtonClicked, "borderlessButtonClicked:", NSObject*)
    OBJC_METHOD(void, showSheet, "showSheet:", NSObject*)
    OBJC_METHOD(void, showMotion, "showMotion:", NSObject*)
    OBJC_METHOD(void, showKit, "showKit:", NSObject*)
    // The motion window's controller once the window was opened.
    NSWindowController* motionWindowController() const { return motionWindowController_.get(); }
    // The Kit window's controller (GalleryKitController) once the window was opened.
    NSWindowController* kitWindowController() const { return kitWindowController_.get(); }

private:
    void report(const NSString& text);

    Ref<NSWindowController> motionWindowController_;
    Ref<NSWindowController> kitWindowController_;
};
