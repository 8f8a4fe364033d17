/*
 * Builds and runs the Kit window's content. loadView makes a white, layer-backed root and fills it
 * in four build steps. These store the wave view, the filled image, the loading layers and
 * buttons, the effect target and the panel in members that the timers and button actions use
 * later. viewDidAppear starts two main-queue timers: one turns the badge's fill between 0.3 and
 * 0.8, the other switches the panel's width constant. viewDidDisappear and the destructor cancel
 * both timers.
 */
#include "tools/ui-gallery/GalleryKitController.h"

#include <chrono>
#include <vector>

#include "ZRKit/CALayer+ZRAnimation.h"
#include "ZRKit/NSImage+ZR_CGImageRef.h"
#include "ZRKit/NSImageView+ZRWaveView.h"
#include "ZRKit/NSView+ZRConstraint.h"
#include "ZRKit/NSView+ZRLayout.h"
#include "ZRKit/ZRAnimation.h"
#include "ZRKit/ZRWaveView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSGraphicsContext.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSWindow.h"

OBJC_CLASS_IMPLEMENTATION(GalleryKitController);

namespace {

constexpr NSRect kWindowFrame{{160, 160}, {760, 470}};
// Indexed like loading_ and like the buttons' tags, so name i labels the animation that
// startLoading(i) runs.
const char* const kLoadingNames[GalleryKitController::loadingCount] = {"Trembling", "Rotation", "Download", "Images",
                                                                       "Fade"};

// Takes components in 0–255 and scales them to 0–1; for example, 59 becomes about 0.231.
Ref<NSColor> kitColour(int red, int green, int blue, double alpha = 1) {
    return NSColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

Ref<NSTextField> kitCaption(NSView* root, const char* text, NSRect frame) {
    Ref<NSTextField> label = NSTextField::labelWithString(text);
    label->setFont(NSFont::fontWithNameOrSystem("Poppins-Medium", 13));
    label->setTextColor(NSColor::labelColor());
    label->setFrame(frame);
    root->addSubview(label);
    return label;
}

// The action is resolved by selector name, so it must match the string in the controller's
// OBJC_METHOD declaration, such as "toggleLoading:".
Ref<NSButton> kitButton(NSView* root, const char* title, NSRect frame, NSObject* target, const char* action) {
    auto made = make<NSButton>(frame);
    made->setTitle(title);
    made->setFont(NSFont::fontWithNameOrSystem("Poppins-Regular", 12));
    made->setTarget(target);
    made->setAction(sel_registerName(action));
    root->addSubview(made);
    return made;
}

// A layer-backed box in the gallery's light grey, rounded.
Ref<NSView> kitBox(NSView* root, NSRect frame) {
    auto view = make<NSView>(frame);
    view->setWantsLayer(true);
    view->layer()->setBackgroundColor(kitColour(240, 240, 240)->CGColor());
    view->layer()->setCornerRadius(10);
    root->addSubview(view);
    return view;
}

// A plain image of one colour, as a frame of the image loading animation.
Ref<NSObject> kitColourFrame(const Ref<NSColor>& colour) {
    // Paints a 36×36 image in the colour and returns its CGImage as an object, so the frames can
    // share one vector.
    auto image = make<NSImage>(NSSize{36, 36});
    image->lockFocus();
    colour->set();
    NSRectFill(NSMakeRect(0, 0, 36, 36));
    image->unlockFocus();
    return ZR_CGImageRef::CGImage(image);
}

// Starts a repeating main-queue timer; `now` decides whether the first tick fires at once or after
// one interval. The handler holds the controller weakly, so the timer never keeps it alive, and a
// tick after it is gone does nothing.
template <class Tick>
Ref<DispatchSourceTimer> kitTimer(GalleryKitController* controller, double seconds, bool now, Tick tick) {
    auto timer = make<DispatchSourceTimer>(DispatchQueue::main());
    // Turns double seconds into whole nanoseconds; for example, 2.5 s becomes 2,500,000,000 ns.
    const auto interval = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
    timer->schedule(now ? DispatchTime::now() : DispatchTime::now() + interval, interval);
    timer->setEventHandler([weak = Weak<GalleryKitController>(controller), tick] {
        if (Ref<GalleryKitController> self = weak.lock()) tick(self.get());
    });
    timer->resume();
    return timer;
}

}  // namespace

GalleryKitController::~GalleryKitController() {
    // Cancels any timer still running, so no source keeps firing after the controller is gone.
    if (fillTimer_) fillTimer_->cancel();
    if (panelTimer_) panelTimer_->cancel();
}

Ref<NSWindowController> GalleryKitController::makeWindowController() {
    auto window = make<NSWindow>(kWindowFrame, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                                   NSWindowStyleMaskMiniaturizable,
                                 NSBackingStoreBuffered, false);
    window->setTitle("Kit");
    window->setContentViewController(make<GalleryKitController>());
    return make<NSWindowController>(window);
}

void GalleryKitController::loadViewImpl() {
    // The root is the window frame's size at the origin, so the fixed frames below place every
    // section in absolute root coordinates; for example, the captions sit at y 432 in a 470-high
    // view.
    auto root = make<NSView>(NSRect{CGPointZero, kWindowFrame.size});
    root->setWantsLayer(true);
    root->layer()->setBackgroundColor(NSColor::whiteColor()->CGColor());
    setView(root);
    buildWaves(root);
    buildLoading(root);
    buildEffects(root);
    buildPanel(root);
}

void GalleryKitController::buildWaves(NSView* root) {
    kitCaption(root, "Wave view", NSMakeRect(20, 432, 300, 20));
    wave_ = make<ZRWaveView>(NSMakeRect(20, 270, 300, 156));
    wave_->layer()->setBackgroundColor(kitColour(245, 245, 245)->CGColor());
    wave_->layer()->setCornerRadius(10);
    wave_->layer()->setMasksToBounds(true);
    wave_->setWaveHeight(8);
    wave_->setSpeed(0.4);
    wave_->setWaveColor(kitColour(59, 186, 84));
    wave_->setAdditiveColor(kitColour(59, 186, 84, 0.4));
    wave_->setAdditive(true);
    root->addSubview(wave_);
    wave_->setProgress(0.55);

    kitCaption(root, "Wave-filled image", NSMakeRect(350, 432, 170, 20));
    filled_ = NSImageView::imageViewWithImage(NSImage::imageNamed("gallery_badge"));
    filled_->setFrame(NSMakeRect(360, 280, 140, 140));
    root->addSubview(filled_);
    NSImageViewZRWaveView::setWaveColor(filled_, kitColour(52, 120, 246));
    NSImageViewZRWaveView::setWaveFillRate(filled_, 0.3);
}

void GalleryKitController::buildLoading(NSView* root) {
    kitCaption(root, "Loading animations", NSMakeRect(20, 236, 300, 20));
    for (int i = 0; i < loadingCount; ++i) {
        // Slots are 110 points apart. Button i starts at x = 20 + 110·i, and its 60-wide box
        // starts 15 further right, centred over the 90-wide button; for example, i = 4 gives 460
        // and 475.
        const double x = 20 + i * 110;
        Ref<NSView> holder = kitBox(root, NSMakeRect(x + 15, 166, 60, 60));
        auto spinner = CALayer::layer();
        spinner->setFrame(CGRectMake(12, 12, 36, 36));
        spinner->setBackgroundColor(kitColour(59, 186, 84)->CGColor());
        // Radius 18 on a 36-point square makes a circle. The rotation animation (index 1) gets
        // radius 4, because a rotating circle would look still.
        spinner->setCornerRadius(i == 1 ? 4 : 18);
        holder->layer()->addSublayer(spinner);
        loading_[i] = spinner;
        loadingButtons_[i] = kitButton(root, kLoadingNames[i], NSMakeRect(x, 128, 90, 28), this, "toggleLoading:");
        // The tag is the index that toggleLoading uses to find this layer.
        loadingButtons_[i]->setTag(i);
        startLoading(i);
    }
}

void GalleryKitController::buildEffects(NSView* root) {
    kitCaption(root, "Effects", NSMakeRect(560, 432, 180, 20));
    Ref<NSView> stage = kitBox(root, NSMakeRect(560, 310, 180, 116));
    target_ = CALayer::layer();
    target_->setFrame(CGRectMake(66, 34, 48, 48));
    target_->setBackgroundColor(kitColour(246, 160, 52)->CGColor());
    target_->setCornerRadius(8);
    stage->layer()->addSublayer(target_);
    kitButton(root, "Shake", NSMakeRect(560, 272, 56, 28), this, "shake:");
    kitButton(root, "Scale", NSMakeRect(622, 272, 56, 28), this, "scalePrompt:");
    kitButton(root, "Fall", NSMakeRect(684, 272, 56, 28), this, "fallPrompt:");
}

void GalleryKitController::buildPanel(NSView* root) {
    panel_ = make<NSView>(NSMakeRect(0, 0, 10, 10));
    panel_->setWantsLayer(true);
    panel_->layer()->setBackgroundColor(kitColour(230, 230, 230)->CGColor());
    panel_->layer()->setCornerRadius(10);
    root->addSubview(panel_);
    // Pins the panel 20 from the root's leading edge and 20 from its bottom, 76 high and
    // narrowPanel wide. switchPanelWidth later changes only the width constant.
    ZRLayout::equal_leadding_margin(panel_)(root, 20)->equal_bottom_margin()(root, -20)->height_Constant()(76)
        ->width_Constant()(narrowPanel);

    Ref<NSTextField> label = NSTextField::labelWithString("Laid out by chained constraints");
    label->setFont(NSFont::fontWithNameOrSystem("Poppins-Regular", 13));
    label->setTextColor(NSColor::labelColor());
    panel_->addSubview(label);
    ZRLayout::equal_leadding_margin(label)(panel_, 16)->equal_centerY()(panel_);

    // kitBox adds the knob to panel_, so the knob's constraints are relative to the panel: 16 in
    // from the trailing edge, centred vertically, 44 square.
    Ref<NSView> knob = kitBox(panel_, NSMakeRect(0, 0, 10, 10));
    knob->layer()->setBackgroundColor(kitColour(59, 186, 84)->CGColor());
    ZRLayout::equal_tralling_margin(knob)(panel_, -16)->equal_centerY()(panel_)->width_Constant()(44)
        ->height_Constant()(44);
}

void GalleryKitController::viewDidAppearImpl() {
    NSViewController::viewDidAppearImpl();
    // The fill timer ticks at once, so the fill starts towards 0.8 as the window appears; the
    // panel timer first fires after one interval. The nil checks keep a second appearance from
    // stacking timers.
    if (!fillTimer_) fillTimer_ = kitTimer(this, fillInterval, true, [](GalleryKitController* c) { c->turnFill(); });
    if (!panelTimer_) {
        panelTimer_ = kitTimer(this, panelInterval, false, [](GalleryKitController* c) { c->switchPanelWidth(); });
    }
}

void GalleryKitController::viewDidDisappearImpl() {
    NSViewController::viewDidDisappearImpl();
    // Cancelling and clearing the timers lets the next viewDidAppear make fresh ones, since it
    // creates a timer only when the member is nil.
    if (fillTimer_) fillTimer_->cancel();
    if (panelTimer_) panelTimer_->cancel();
    fillTimer_ = nullptr;
    panelTimer_ = nullptr;
}

void GalleryKitController::turnFill() {
    // Alternates the target on each tick: 0.3 to 0.8, then back, gliding over fillGlide (2 s).
    // That glide ends before the next turn, which comes fillInterval (2.5 s) later.
    filling_ = !filling_;
    NSImageViewZRWaveView::setWaveFillRate(filled_, filling_ ? 0.8 : 0.3, fillGlide);
}

void GalleryKitController::switchPanelWidth() {
    widePanel_ = !widePanel_;
    // The width constraint is looked up on the panel each time. If none is found, the flag still
    // flips but nothing changes size.
    if (Ref<NSLayoutConstraint> width = ZRConstraint::zr_witdh(panel_)) {
        width->setConstant(widePanel_ ? widePanel : narrowPanel);
    }
}

void GalleryKitController::startLoading(int index) {
    // at() checks the index and throws for anything outside 0..4.
    CALayer* layer = loading_.at(index).get();
    switch (index) {
        case 0: CALayerZRAnimation::trembling(layer); break;
        case 1: CALayerZRAnimation::rotationLoadding(layer, 1.2); break;
        case 2: CALayerZRAnimation::downLoadLoadding(layer, 12, 1.0); break;
        case 3: {
            const std::vector<Ref<NSObject>> frames = {kitColourFrame(kitColour(59, 186, 84)), kitColourFrame(kitColour(52, 120, 246)),
                                                       kitColourFrame(kitColour(246, 160, 52))};
            CALayerZRAnimation::loaddingWithImages(layer, frames, 0.9);
            break;
        }
        default: CALayerZRAnimation::fadeInoutLoadingWith(layer, 0.8); break;
    }
}

void GalleryKitController::toggleLoadingImpl(NSObject* sender) {
    // Only views carry tags here. A sender that isn't a view, or whose tag lies outside 0..4, is
    // ignored.
    auto* control = dynamic_cast<NSView*>(sender);
    if (!control || control->tag() < 0 || control->tag() >= loadingCount) return;
    const int index = static_cast<int>(control->tag());
    CALayer* layer = loading_[index].get();
    // Reads the running state from the layer itself. If an animation is under
    // kZRAnimationKeyLoading, the press stops it; otherwise the animation restarts with its
    // build-time parameters.
    if (layer->animationForKey(kZRAnimationKeyLoading)) {
        CALayerZRAnimation::stopLoadding(layer);
    } else {
        startLoading(index);
    }
}

// All three effect buttons animate the same orange target layer.
void GalleryKitController::shakeImpl(NSObject*) { CALayerZRAnimation::shakeX(target_); }
void GalleryKitController::scalePromptImpl(NSObject*) { CALayerZRAnimation::scalePrompt(target_); }
void GalleryKitController::fallPromptImpl(NSObject*) { CALayerZRAnimation::fallPrompt(target_); }
