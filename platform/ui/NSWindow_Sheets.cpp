// Windows attached to a window: child windows, which move with it, and sheets, shown one at a
// time below its title bar unless critical.

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"

// ---- child windows --------------------------------------------------------------------------

void NSWindow::addChildWindow(NSWindow* child, NSWindowOrderingMode place) {
    // NSWindowOut is not a placement, and a window cannot be its own child.
    if (!child || child == this || place == NSWindowOut) return;
    Ref<NSWindow> keep(child);
    // A window has one parent, so it leaves its old parent first; keep holds it across that
    // removal.
    if (auto previous = child->parentWindow()) previous->removeChildWindow(child);
    childWindows_.push_back(keep);
    child->parentWindow_ = this;
    child->childPlace_ = place;
    // Under a hidden parent the child stays off screen until the parent orders in.
    if (visible_) child->orderIn();
}

void NSWindow::removeChildWindow(NSWindow* child) {
    if (!child) return;
    // A window that was not a child of this one changes nothing.
    if (std::erase(childWindows_, Ref<NSWindow>(child)) == 0) return;
    child->parentWindow_ = nullptr;
    if (child->visible_) NSApp()->updateWindowOrder();
}

// ---- sheets ---------------------------------------------------------------------------------

void NSWindow::beginSheet(NSWindow* sheet, SheetHandler handler) {
    if (!sheet || sheet == this) return;
    // Only one ordinary sheet shows at a time; later ones wait in arrival order.
    if (!sheets_.empty()) {
        queuedSheets_.emplace_back(Ref<NSWindow>(sheet), std::move(handler));
        return;
    }
    showSheet(sheet, std::move(handler));
}

void NSWindow::beginCriticalSheet(NSWindow* sheet, SheetHandler handler) {
    if (!sheet || sheet == this) return;
    // A critical sheet skips the queue and stacks over any sheet already shown.
    showSheet(sheet, std::move(handler));
}

void NSWindow::showSheet(NSWindow* sheet, SheetHandler handler) {
    Ref<NSWindow> keep(sheet);
    // A window shown on its own before keeps no host window as a sheet: its host draws it.
    if (sheet->visible_) sheet->takeOffScreen();
    sheet->destroyHostWindow();
    sheets_.push_back(keep);
    sheet->sheetParent_ = this;
    sheet->sheetHandler_ = std::move(handler);
    // Drops any press in progress, so its drags and up reach no content view.
    mouseDownView_ = nullptr;
    placeSheet(sheet);
    if (visible_) {
        sheet->orderIn();
        sheet->makeKeyWindow();
    }
}

// Centred horizontally, its top at the bottom of the title bar.
void NSWindow::placeSheet(NSWindow* sheet) {
    const NSRect content = contentRectForFrameRect(frame_);
    const NSSize size = sheet->frame_.size;
    // For example, a 400-wide sheet on a 600-wide frame at x 100 goes to x 200, with its top at
    // the content's top edge.
    const NSRect placed = NSMakeRect(frame_.origin.x + (frame_.size.width - size.width) / 2,
                                     CGRectGetMaxY(content) - size.height, size.width, size.height);
    sheet->applyFrame(placed, false, true);
}

void NSWindow::endSheet(NSWindow* sheet) { endSheet(sheet, NSModalResponseStop); }

void NSWindow::endSheet(NSWindow* sheet, NSModalResponse code) {
    if (!sheet) return;
    Ref<NSWindow> keep(sheet);
    SheetHandler handler;
    // A sheet still waiting is taken off the queue, and its handler is called though it was never
    // shown.
    auto queued = std::find_if(queuedSheets_.begin(), queuedSheets_.end(), [&](const auto& q) { return q.first == keep; });
    if (queued != queuedSheets_.end()) {
        handler = std::move(queued->second);
        queuedSheets_.erase(queued);
    } else {
        if (std::erase(sheets_, keep) == 0) return;
        handler = std::move(sheet->sheetHandler_);
        sheet->takeOffScreen();
        sheet->sheetParent_ = nullptr;
        setViewsNeedDisplay(true);
        if (visible_) {
            // Key focus returns to the topmost remaining sheet, or else to the window.
            if (!sheets_.empty()) sheets_.back()->makeKeyWindow();
            else makeKeyWindow();
        }
    }
    if (handler) {
        // The handler runs later on the main queue, after endSheet has returned.
        DispatchQueue::main()->async([handler = std::move(handler), code] { handler(code); });
    }
    // The next queued sheet shows only once no sheet, critical or not, remains shown.
    if (sheets_.empty() && !queuedSheets_.empty()) {
        auto [next, nextHandler] = std::move(queuedSheets_.front());
        queuedSheets_.erase(queuedSheets_.begin());
        showSheet(next, std::move(nextHandler));
    }
}
