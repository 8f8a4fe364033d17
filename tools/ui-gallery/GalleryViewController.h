#pragma once

// The gallery's screen. Its view comes from the storyboard; once loaded it styles what the
// storyboard cannot say (attributed runs, the layer's look) and answers the buttons: each action
// reports itself in the status label, and "Show sheet" shows the storyboard's sheet scene as a
// sheet of the window.

#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"

class GalleryViewController : public NSViewController {
    ZR_CLASS(GalleryViewController, NSViewController)
public:
    ZR_PROPERTY(Weak<NSTextField>, attributedLabel, setAttributedLabel)
    ZR_PROPERTY(Weak<NSTextField>, statusLabel, setStatusLabel)
    ZR_PROPERTY(Weak<NSView>, layerView, setLayerView)
    ZR_OVERRIDE(void, viewDidLoad)
    ZR_METHOD(void, borderedButtonClicked, "borderedButtonClicked:", NSObject*)
    ZR_METHOD(void, borderlessButtonClicked, "borderlessButtonClicked:", NSObject*)
    ZR_METHOD(void, showSheet, "showSheet:", NSObject*)

private:
    void report(const NSString& text);
};
