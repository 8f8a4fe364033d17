/*
 * Keeps one shared cursor object per backend shape, plus a process-wide current cursor and a stack
 * of earlier ones. set makes a cursor current and has the backend show its shape. push saves the
 * current cursor before setting its own. pop sets the most recently saved one again.
 */
#include "platform/ui/NSCursor.h"

#include "platform/ui/NSApplication.h"

OBJC_CLASS_IMPLEMENTATION(NSCursor);

namespace {

NSCursor* shared(BackendCursor shape) {
    // One object per shape, never released, so that cursors compare by identity.
    static NSCursor* cursors[] = {
        make<NSCursor>(BackendCursor::arrow).leak(),           make<NSCursor>(BackendCursor::pointingHand).leak(),
        make<NSCursor>(BackendCursor::IBeam).leak(),           make<NSCursor>(BackendCursor::crosshair).leak(),
        make<NSCursor>(BackendCursor::closedHand).leak(),      make<NSCursor>(BackendCursor::openHand).leak(),
        make<NSCursor>(BackendCursor::resizeLeftRight).leak(), make<NSCursor>(BackendCursor::resizeUpDown).leak(),
    };
    // The table is read at the shape's integer value, so each entry's position must equal its
    // shape's value.
    return cursors[static_cast<int>(shape)];
}

struct CursorState {
    Ref<NSCursor> current;
    std::vector<Ref<NSCursor>> stack;
};

CursorState& state() {
    // Allocated once and never freed, so the state stays usable during static destruction; it
    // starts with the arrow and an empty stack.
    static CursorState* s = new CursorState{shared(BackendCursor::arrow), {}};
    return *s;
}

}  // namespace

NSCursor* NSCursor::arrowCursor() { return shared(BackendCursor::arrow); }
NSCursor* NSCursor::pointingHandCursor() { return shared(BackendCursor::pointingHand); }
NSCursor* NSCursor::IBeamCursor() { return shared(BackendCursor::IBeam); }
NSCursor* NSCursor::crosshairCursor() { return shared(BackendCursor::crosshair); }
NSCursor* NSCursor::closedHandCursor() { return shared(BackendCursor::closedHand); }
NSCursor* NSCursor::openHandCursor() { return shared(BackendCursor::openHand); }
NSCursor* NSCursor::resizeLeftRightCursor() { return shared(BackendCursor::resizeLeftRight); }
NSCursor* NSCursor::resizeUpDownCursor() { return shared(BackendCursor::resizeUpDown); }

NSCursor* NSCursor::currentCursor() { return state().current.get(); }

void NSCursor::setImpl() {
    state().current = this;
    NSApp()->backend().setCursor(shape_);
}

void NSCursor::push() {
    // The cursor shown before the push is saved, not this one, so a matching pop returns to it.
    state().stack.push_back(state().current);
    set();
}

void NSCursor::pop() {
    auto& stack = state().stack;
    // A pop with nothing pushed changes nothing, neither the current cursor nor what the backend
    // shows.
    if (stack.empty()) return;
    Ref<NSCursor> previous = stack.back();
    stack.pop_back();
    // The saved cursor goes through the dynamic set, which makes it current and shows its shape;
    // it is not pushed again.
    previous->set();
}
