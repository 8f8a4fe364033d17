/*
 * Presses and drags set the weakly held bar's progress to the pointer's horizontal fraction of
 * this view. The animate action instead steps the bar from 0 to 1, one frame at a time on the main
 * queue. `run_` acts as a generation count: each press, drag or new animation raises it, and a
 * pending step whose captured run no longer matches stops.
 */
#include "tools/ui-gallery/GalleryProgressDrag.h"

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/NSEvent.h"

OBJC_CLASS_IMPLEMENTATION(GalleryProgressDrag);

namespace {

constexpr int kFrames = 60;
// 60 frames of 2/60 s each make the two-second run.
constexpr double kFrameSeconds = 2.0 / kFrames;

}  // namespace

void GalleryProgressDrag::mouseDownImpl(NSEvent* event) { follow(event); }
void GalleryProgressDrag::mouseDraggedImpl(NSEvent* event) { follow(event); }

void GalleryProgressDrag::follow(NSEvent* event) {
    Ref<ProgressView> target = bar.lock();
    if (!target) return;
    ++run_;  // a hand on the bar stops an animation
    const NSPoint at = convertPointFromView(event->locationInWindow(), nullptr);
    // A pointer at x 150 in a 300-wide view gives 0.5, and the clamp pins drags beyond either edge
    // to 0 or 1.
    target->setProgress(std::clamp(at.x / bounds().size.width, 0.0, 1.0));
}

void GalleryProgressDrag::animateImpl(NSObject*) {
    ++run_;
    step(0);
}

void GalleryProgressDrag::step(int frame) {
    Ref<ProgressView> target = bar.lock();
    if (!target) return;
    target->setProgress(static_cast<double>(frame) / kFrames);
    // Frame 60 sets exactly 1.0 and schedules nothing more.
    if (frame == kFrames) return;
    Weak<GalleryProgressDrag> weakSelf(this);
    const int run = run_;
    DispatchQueue::main()->asyncAfter(DispatchTime::now() + kFrameSeconds, [weakSelf, run, frame] {
        Ref<GalleryProgressDrag> self = weakSelf.lock();
        if (self && self->run_ == run) self->step(frame + 1);
    });
}
