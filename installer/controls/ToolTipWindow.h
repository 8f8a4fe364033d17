#pragma once

// A tooltip: a child window of its anchor's window whose content view draws a white speech bubble
// with an arrow on one edge and a text inside. `place` puts it beside the anchor so that the arrow
// points at it, flips a right-hand tip to the left when the screen has no room for it, and keeps
// it 10 points inside the screen's visible frame. The window is transparent around the bubble: on
// the screen it has the bubble's shape.
//
// showForAnchor / hideForAnchor are the whole life of a tip: made or reused for the anchor's
// window, filled, placed by the anchor's toolTipDirection and toolTipDistance (NSView+ToolTip),
// and hidden again.

#include <functional>
#include <optional>

#include "installer/controls/ToolTip.h"
#include "platform/foundation/NSAttributedString.h"
#include "platform/ui/NSTrackingArea.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"

class ToolTipWindow : public NSWindow {
    OBJC_CLASS(ToolTipWindow, NSWindow)
public:
    class View;
    using NSWindow::NSWindow;

    // Places the window beside `anchor` (see the class comment); nothing when the anchor is in no
    // window or its window on no screen. The size is the content view's natural size.
    OBJC_METHOD(void, place, "placeWithDirection:anchor:distance:", ToolTip::Direction, NSView*, double)
    // Also forgets the content view's leave callback: a hidden tip calls nobody.
    OBJC_OVERRIDE(void, orderOut, NSObject*)

    // The tooltip of a window: the first of its child windows that is a ToolTipWindow.
    static ToolTipWindow* toolTipOf(NSWindow* window);

    // Shows `text` beside `anchor`, in the direction and at the distance the anchor asks for,
    // lines broken at `maxWidth` points; `onLeave` runs each time the pointer leaves the tip. The
    // anchor's window keeps one tip: a second call reuses it. Nil when the anchor is in no window.
    static Ref<ToolTipWindow> showForAnchor(NSView* anchor, NSAttributedString* text, std::function<void()> onLeave = {},
                                            CGFloat maxWidth = 240);
    // The tip's text as the installer writes it: Poppins-Regular 12 in text grey.
    static Ref<NSAttributedString> styledText(const NSString& text);
    // Hides the tip of the anchor's window, if it shows one, and lets it go.
    static void hideForAnchor(NSView* anchor);

    // The margin kept from the edges of the screen's visible frame.
    static constexpr CGFloat screenMargin = 10;
};

// The tooltip's content: the bubble, the arrow and the text, its natural size, and the pointer
// leaving it. Not flipped: y grows upwards.
class ToolTipWindow::View : public NSView {
    OBJC_CLASS_NAMED(View, NSView, "ToolTipWindow.View")
public:
    using NSView::NSView;

    bool isMouseIn = false;
    Ref<NSTrackingArea> trackArea;
    // Depth of the arrow, and half the width of its base.
    static constexpr CGFloat arrowWH = 4;
    // Between the bubble's edge and the text box.
    static constexpr NSEdgeInsets insects{8, 10, 8, 10};
    // Runs each time the pointer leaves the view, until cleared.
    std::function<void()> mouseLeaveCallback;
    ToolTip::Direction direction = ToolTip::Direction::left;
    // The tip's plain text (the view draws attributedString).
    NSString stringValue;
    Ref<NSAttributedString> attributedString;
    // The box the text is drawn in; without it the text is drawn at a point.
    std::optional<NSSize> stringSize;

    OBJC_OVERRIDE(void, drawRect, NSRect)
    // The text box plus the insets, plus the arrow's depth across the arrow's edge.
    OBJC_OVERRIDE(NSSize, intrinsicContentSize)
    OBJC_OVERRIDE(void, updateTrackingAreas)
    OBJC_OVERRIDE(void, mouseEntered, NSEvent*)
    OBJC_OVERRIDE(void, mouseExited, NSEvent*)
};
