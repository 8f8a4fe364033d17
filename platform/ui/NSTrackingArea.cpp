/*
 * Builds tracking areas and ties each to its view without owning it.
 */
#include "platform/ui/NSTrackingArea.h"

#include "platform/ui/NSView.h"

OBJC_CLASS_IMPLEMENTATION(NSTrackingArea);

// With NSTrackingAssumeInside the area starts inside, so a first evaluation under the mouse
// reports no entry.
NSTrackingArea::NSTrackingArea(NSRect rect, NSTrackingAreaOptions options, NSObject* owner, NSObject* userInfo)
    : rect_(rect), options_(options), owner_(owner), userInfo_(userInfo),
      inside_((options & NSTrackingAssumeInside) != 0) {}

NSTrackingArea::~NSTrackingArea() = default;

Ref<NSView> NSTrackingArea::view() const { return view_.lock(); }

void NSTrackingArea::setView(NSView* view) { view_ = view; }
