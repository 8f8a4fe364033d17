/*
 * Animates views wired in from outside through weak properties. viewDidLoad styles each view that
 * is connected and adds the moving dot and the springing square. viewDidAppear starts a main-queue
 * timer that pushes the next colour into the push view; viewDidDisappear and the destructor cancel
 * it. toggleText swaps the panel's text between a short and a long description. Each step checks
 * that its view still exists, so an unconnected property is skipped.
 */
#include "tools/ui-gallery/GalleryMotionController.h"

#include <array>
#include <cfloat>
#include <utility>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSNumber.h"
#include "platform/graphics/NSColor.h"
#include "platform/quartz/CABasicAnimation.h"
#include "platform/quartz/CAMediaTimingFunction.h"
#include "platform/quartz/CASpringAnimation.h"
#include "platform/quartz/CATransition.h"

OBJC_CLASS_IMPLEMENTATION(GalleryMotionController);

namespace {

const char* const kShortText = "Pinned edges, a centred button and the label's own height decide this panel's size.";
const char* const kLongText =
    "Pinned edges, a centred button and the label's own height decide this panel's size. This longer text "
    "wraps onto more lines, the label asks for more height, and the constraints give it to the label and "
    "to the panel around it; the button keeps to the middle below the text.";

Ref<CGColor> rgb(int red, int green, int blue) {
    return NSColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1)->CGColor();
}

// Built once on first use and shared. pushNextColour cycles through these colours by the push
// count.
const std::array<Ref<CGColor>, 3>& pushColours() {
    static const std::array<Ref<CGColor>, 3> colours{rgb(59, 186, 84), rgb(52, 120, 246), rgb(246, 160, 52)};
    return colours;
}

// The look of the demonstration boxes: a rounded rectangle in `colour`.
void styleBox(CALayer* box, Ref<CGColor> colour) {
    box->setBackgroundColor(std::move(colour));
    box->setCornerRadius(12);
}

void addMovingDot(CALayer* box) {
    styleBox(box, rgb(240, 240, 240));
    auto dot = CALayer::layer();
    dot->setFrame(CGRectMake(16, 48, 24, 24));
    dot->setBackgroundColor(rgb(59, 186, 84));
    dot->setCornerRadius(12);
    box->addSublayer(dot);
    auto move = CABasicAnimation::animationWithKeyPath("position.x");
    move->setFromValue(NSNumber::numberWithDouble(28));
    // The dot's centre runs from 28 to width − 28 (28 to 172 in a 200-wide box), so the 24-point
    // dot keeps 16 points from each edge. The width is read when the animation is added.
    move->setToValue(NSNumber::numberWithDouble(box->bounds().size.width - 28));
    move->setDuration(1.2);
    move->setAutoreverses(true);
    // FLT_MAX makes it repeat without end; with autoreverses, each cycle takes 2.4 s there and
    // back.
    move->setRepeatCount(FLT_MAX);
    move->setTimingFunction(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut));
    dot->addAnimation(move, "move");
}

void addSpringingSquare(CALayer* box) {
    styleBox(box, rgb(240, 240, 240));
    auto square = CALayer::layer();
    const CGRect b = box->bounds();
    // Centres a 56-point square in the box.
    square->setFrame(CGRectMake(CGRectGetMidX(b) - 28, CGRectGetMidY(b) - 28, 56, 56));
    square->setBackgroundColor(rgb(52, 120, 246));
    square->setCornerRadius(8);
    box->addSublayer(square);
    auto spring = CASpringAnimation::animationWithKeyPath("transform.scale");
    spring->setMass(0.5);
    spring->setDamping(5);
    spring->setFromValue(NSNumber::numberWithDouble(0.3));
    spring->setToValue(NSNumber::numberWithDouble(1));
    // Each run lasts until the spring settles, plus 0.4 s at full size, before the next repeat
    // starts again from 0.3.
    spring->setDuration(spring->settlingDuration() + 0.4);
    spring->setRepeatCount(FLT_MAX);
    square->addAnimation(spring, "spring");
}

}  // namespace

GalleryMotionController::~GalleryMotionController() {
    if (timer_) timer_->cancel();
}

void GalleryMotionController::viewDidLoadImpl() {
    NSViewController::viewDidLoadImpl();
    if (Ref<NSView> v = movingView()) addMovingDot(v->layer());
    if (Ref<NSView> v = springView()) addSpringingSquare(v->layer());
    // Starts the push view in the first colour, matching pushes_ = 0.
    if (Ref<NSView> v = pushView()) styleBox(v->layer(), pushColours()[0]);
    if (Ref<NSView> v = panel()) {
        styleBox(v->layer(), rgb(246, 246, 246));
        v->layer()->setBorderColor(rgb(220, 220, 220));
        v->layer()->setBorderWidth(1);
    }
    if (Ref<NSTextField> text = panelText()) text->setStringValue(kShortText);
}

void GalleryMotionController::viewDidAppearImpl() {
    NSViewController::viewDidAppearImpl();
    // A timer that is already running is kept, so a second appearance doesn't start another.
    if (timer_) return;
    timer_ = make<DispatchSourceTimer>(DispatchQueue::main());
    const auto interval = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(pushInterval));
    // The first tick comes after one interval (1.5 s), then every interval after that; the handler
    // holds the controller weakly.
    timer_->schedule(DispatchTime::now() + interval, interval);
    Weak<GalleryMotionController> weakSelf(this);
    timer_->setEventHandler([weakSelf] {
        if (Ref<GalleryMotionController> self = weakSelf.lock()) self->pushNextColour();
    });
    timer_->resume();
}

void GalleryMotionController::viewDidDisappearImpl() {
    NSViewController::viewDidDisappearImpl();
    if (timer_) timer_->cancel();
    // Cleared so the next appearance starts a new timer.
    timer_ = nullptr;
}

void GalleryMotionController::pushNextColour() {
    Ref<NSView> v = pushView();
    if (!v) return;
    // pushes_ counts up before the colour is picked, so the first tick shows colour 1 (blue). The
    // colour index is pushes_ mod 3; for example, the fourth push shows blue again.
    ++pushes_;
    auto push = CATransition::animation();
    push->setType(kCATransitionPush);
    push->setSubtype(kCATransitionFromRight);
    push->setDuration(0.5);
    // The transition is added before the colour changes, so the new colour slides in from the
    // right.
    v->layer()->addAnimation(push, NSString());
    v->layer()->setBackgroundColor(pushColours()[static_cast<std::size_t>(pushes_) % pushColours().size()]);
}

void GalleryMotionController::toggleTextImpl(NSObject*) {
    longText_ = !longText_;
    // The flag flips even when the text field is gone, so it follows the presses rather than what
    // is shown.
    if (Ref<NSTextField> text = panelText()) text->setStringValue(longText_ ? kLongText : kShortText);
}
