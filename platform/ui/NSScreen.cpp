/*
 * Builds screen objects from the backend's host screens. Each frame and visible frame is converted
 * from host coordinates (y down) to screen coordinates (y up) by flipping it against the first
 * host screen's height. The same flip converts in both directions, so one function serves both
 * conversions.
 */
#include "platform/ui/NSScreen.h"

#include "platform/backend/Backend.h"
#include "platform/ui/NSApplication.h"

OBJC_CLASS_IMPLEMENTATION(NSScreen);

NSScreen::NSScreen(NSRect frame, NSRect visibleFrame, CGFloat backingScaleFactor)
    : frame_(frame), visibleFrame_(visibleFrame), backingScaleFactor_(backingScaleFactor) {}

namespace {

// The height of the first host screen, which both coordinate systems share as their reference.
CGFloat hostReferenceHeight(const std::vector<BackendScreen>& screens) {
    return screens.empty() ? 0 : screens.front().frame.size.height;
}

NSRect flip(NSRect r, CGFloat height) {
    // Mirrors the rect across the reference height, so its top edge stays at the top. For example,
    // a 100-high rect at host y 0 on a 900-high screen lands at y 800.
    return NSMakeRect(r.origin.x, height - r.origin.y - r.size.height, r.size.width, r.size.height);
}

}  // namespace

std::vector<Ref<NSScreen>> NSScreen::screens() {
    const std::vector<BackendScreen> host = NSApp()->backend().screens();
    const CGFloat height = hostReferenceHeight(host);
    std::vector<Ref<NSScreen>> result;
    for (const BackendScreen& s : host) {
        result.push_back(make<NSScreen>(flip(s.frame, height), flip(s.visibleFrame, height), s.scale));
    }
    return result;
}

Ref<NSScreen> NSScreen::mainScreen() {
    auto all = screens();
    return all.empty() ? nullptr : all.front();
}

NSRect NSScreen::screenRectFromHostRect(NSRect host) {
    // Queries the backend's screens on every call, so the reference height follows the current
    // first screen, and an empty screen list flips against 0.
    return flip(host, hostReferenceHeight(NSApp()->backend().screens()));
}
