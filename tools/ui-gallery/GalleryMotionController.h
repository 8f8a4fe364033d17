#pragma once

// The gallery's motion window: three layer demonstrations side by side (a dot moving to and fro,
// a square that springs into size, a panel that pushes its next colour in from the right every
// 1.5 s) and a panel laid out by constraints, whose button swaps its description for a longer or
// shorter one so that the panel grows and shrinks with it.

#include "platform/dispatch/DispatchSourceTimer.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"

class GalleryMotionController : public NSViewController {
    OBJC_CLASS(GalleryMotionController, NSViewController)
public:
    static constexpr double pushInterval = 1.5;

    ~GalleryMotionController() override;

    OBJC_PROPERTY(Weak<NSView>, movingView, setMovingView)
    OBJC_PROPERTY(Weak<NSView>, springView, setSpringView)
    OBJC_PROPERTY(Weak<NSView>, pushView, setPushView)
    OBJC_PROPERTY(Weak<NSView>, panel, setPanel)
    OBJC_PROPERTY(Weak<NSTextField>, panelText, setPanelText)
    OBJC_OVERRIDE(void, viewDidLoad)
    OBJC_OVERRIDE(void, viewDidAppear)
    OBJC_OVERRIDE(void, viewDidDisappear)
    OBJC_METHOD(void, toggleText, "toggleText:", NSObject*)

    // How many colours the push panel has moved on.
    int pushes() const { return pushes_; }

private:
    void pushNextColour();

    Ref<DispatchSourceTimer> timer_;
    int pushes_ = 0;
    bool longText_ = false;
};
