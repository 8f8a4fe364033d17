#pragma once

// The gallery's "Kit" window: the kit's second half at work. A wave view with its additive wave;
// the gallery badge filled to 30 % that glides to 80 % and back; the five loading animations, one
// per layer, each with a button that stops and restarts it; a target that shakes or springs on
// the three effect buttons; and a panel laid out with the chained constraint helpers whose width
// constant a timer switches between narrow and wide.

#include <array>

#include "platform/dispatch/DispatchSourceTimer.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSImageView.h"
#include "platform/ui/NSViewController.h"
#include "platform/ui/NSWindowController.h"

class ZRWaveView;

class GalleryKitController : public NSViewController {
    OBJC_CLASS(GalleryKitController, NSViewController)
public:
    static constexpr int loadingCount = 5;
    // How often the fill turns round and the panel changes width.
    static constexpr double fillInterval = 2.5;
    static constexpr double fillGlide = 2.0;
    static constexpr double panelInterval = 1.5;
    static constexpr double narrowPanel = 360;
    static constexpr double widePanel = 720;

    ~GalleryKitController() override;

    // A window showing a new controller's view.
    static Ref<NSWindowController> makeWindowController();

    OBJC_OVERRIDE(void, loadView)
    OBJC_OVERRIDE(void, viewDidAppear)
    OBJC_OVERRIDE(void, viewDidDisappear)
    // The sender's tag names the loading animation.
    OBJC_METHOD(void, toggleLoading, "toggleLoading:", NSObject*)
    OBJC_METHOD(void, shake, "shake:", NSObject*)
    OBJC_METHOD(void, scalePrompt, "scalePrompt:", NSObject*)
    OBJC_METHOD(void, fallPrompt, "fallPrompt:", NSObject*)

    ZRWaveView* waveView() const { return wave_.get(); }
    NSImageView* filledImage() const { return filled_.get(); }
    CALayer* loadingLayer(int index) const { return loading_.at(index).get(); }
    NSButton* loadingButton(int index) const { return loadingButtons_.at(index).get(); }
    CALayer* target() const { return target_.get(); }
    NSView* panel() const { return panel_.get(); }

private:
    void buildWaves(NSView* root);
    void buildLoading(NSView* root);
    void buildEffects(NSView* root);
    void buildPanel(NSView* root);
    void startLoading(int index);
    void turnFill();
    void switchPanelWidth();

    Ref<ZRWaveView> wave_;
    Ref<NSImageView> filled_;
    std::array<Ref<CALayer>, loadingCount> loading_;
    std::array<Ref<NSButton>, loadingCount> loadingButtons_;
    Ref<CALayer> target_;
    Ref<NSView> panel_;
    Ref<DispatchSourceTimer> fillTimer_;
    Ref<DispatchSourceTimer> panelTimer_;
    bool filling_ = false;
    bool widePanel_ = false;
};
