// Windows and the keyboard: the loop of views Tab moves through, and the keys that reach the end
// of the responder chain (Tab, Shift+Tab, Escape).

#include <algorithm>

#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"
#include "platform/ui/ReadingOrder.h"

namespace {

void collectKeyViews(NSView* view, std::vector<Ref<NSView>>& found) {
    for (const auto& sub : view->subviews()) {
        if (sub->isHidden()) continue;
        if (sub->canBecomeKeyView()) found.push_back(sub);
        collectKeyViews(sub, found);
    }
}

// The views in reading order, by their frames in the window turned so that y grows downwards.
void sortInReadingOrder(std::vector<Ref<NSView>>& views) {
    std::vector<NSRect> boxes;
    boxes.reserve(views.size());
    for (const auto& view : views) {
        const NSRect inWindow = view->convertRectToView(view->bounds(), nullptr);
        boxes.push_back(NSMakeRect(inWindow.origin.x, -CGRectGetMaxY(inWindow), inWindow.size.width, inWindow.size.height));
    }
    std::vector<Ref<NSView>> sorted;
    sorted.reserve(views.size());
    for (std::size_t index : readingOrder(boxes)) sorted.push_back(views[index]);
    views = std::move(sorted);
}

}  // namespace

std::vector<Ref<NSView>> NSWindow::keyViewLoop() {
    std::vector<Ref<NSView>> views;
    if (!contentView_) return views;
    // Frames as the next frame shows them.
    layoutIfNeeded();
    collectKeyViews(contentView_, views);
    sortInReadingOrder(views);
    return views;
}

void NSWindow::selectNextKeyViewImpl(NSObject*) { moveKeyboardFocus(+1); }

void NSWindow::selectPreviousKeyViewImpl(NSObject*) { moveKeyboardFocus(-1); }

void NSWindow::moveKeyboardFocus(int step) {
    const std::vector<Ref<NSView>> loop = keyViewLoop();
    if (loop.empty()) return;
    const auto count = static_cast<std::ptrdiff_t>(loop.size());
    const Ref<NSResponder> current = firstResponder();
    const auto at = std::find_if(loop.begin(), loop.end(), [&](const Ref<NSView>& v) { return v.get() == current.get(); });
    std::ptrdiff_t index = at == loop.end() ? (step > 0 ? 0 : count - 1) : (at - loop.begin() + step + count) % count;
    // A view that refuses the focus is passed over; one full turn ends the search.
    for (std::ptrdiff_t tried = 0; tried < count; ++tried, index = (index + step + count) % count) {
        if (makeFirstResponder(loop[static_cast<std::size_t>(index)])) {
            showsKeyboardFocus_ = true;
            setViewsNeedDisplay(true);
            return;
        }
    }
}

void NSWindow::keyDownImpl(NSEvent* event) {
    if (event->isPlainKey("\t")) {
        if (event->modifierFlags() & NSEventModifierFlagShift) selectPreviousKeyView(this);
        else selectNextKeyView(this);
    } else if (event->isPlainKey("\x1b")) {
        // Without a focused view the chain starts at the content view, so that its controller
        // hears it too.
        static const SEL cancel = sel_registerName("cancelOperation:");
        Ref<NSResponder> start = firstResponder();
        if (start.get() == this && contentView_) start = contentView_;
        start->tryToPerform(cancel, this);
    }
}
