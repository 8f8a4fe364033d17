/*
 * Styles the storyboard-loaded gallery view and answers its buttons, writing each result into the
 * status label. The outlets are weak and checked before each use, so an outlet the storyboard
 * leaves unset is simply skipped. The motion and Kit window controllers are made on the first
 * click and kept in members, so later clicks show the same window again instead of making another.
 */
#include "tools/ui-gallery/GalleryViewController.h"

#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/foundation/NSNumber.h"
#include "platform/graphics/NSColor.h"
#include "platform/quartz/CALayer.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSWindow.h"
#include "tools/ui-gallery/GalleryKitController.h"

OBJC_CLASS_IMPLEMENTATION(GalleryViewController);

namespace {

// The base font and color cover the whole sentence. Each addAttribute then overrides one range, so
// the SemiBold font replaces the regular one on the leading "Attributed runs:". `rangeOf` takes
// the first match in `text`, so each word must first appear where it is meant to be styled.
Ref<NSAttributedString> attributedRuns() {
    const NSString text("Attributed runs: red, underlined, highlighted and plain.");
    auto runs = make<NSMutableAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, NSFont::fontWithNameOrSystem("Poppins-Regular", 16)},
                                    {NSForegroundColorAttributeName, NSColor::labelColor()}});
    const auto rangeOf = [&text](const char* word) { return text.rangeOfString(NSString(word)); };
    runs->addAttribute(NSForegroundColorAttributeName, NSColor::systemRedColor(), rangeOf("red"));
    runs->addAttribute(NSUnderlineStyleAttributeName, NSNumber::numberWithInteger(1), rangeOf("underlined"));
    runs->addAttribute(NSBackgroundColorAttributeName, NSColor::colorWithRed(1, 0.9, 0.4, 1), rangeOf("highlighted"));
    runs->addAttribute(NSFontAttributeName, NSFont::fontWithNameOrSystem("Poppins-SemiBold", 16), rangeOf("Attributed runs:"));
    return runs;
}

}  // namespace

void GalleryViewController::viewDidLoadImpl() {
    // The base class loads first so the outlets are connected before they are used.
    NSViewController::viewDidLoadImpl();
    if (Ref<NSTextField> label = attributedLabel()) label->setAttributedStringValue(attributedRuns());
    if (Ref<NSView> view = layerView()) {
        CALayer* layer = view->layer();
        // Colors are given as 0–255 components divided by 255, for example 186 / 255.0 ≈ 0.73. The
        // layer gets this fill, 16-point corners and a 3-point darker border.
        layer->setBackgroundColor(NSColor::colorWithRed(59 / 255.0, 186 / 255.0, 84 / 255.0, 1)->CGColor());
        layer->setCornerRadius(16);
        layer->setBorderWidth(3);
        layer->setBorderColor(NSColor::colorWithRed(0, 140 / 255.0, 28 / 255.0, 1)->CGColor());
    }
}

void GalleryViewController::report(const NSString& text) {
    if (Ref<NSTextField> label = statusLabel()) label->setStringValue(text);
}

void GalleryViewController::borderedButtonClickedImpl(NSObject*) { report("The bordered button was clicked"); }

void GalleryViewController::borderlessButtonClickedImpl(NSObject*) { report("The borderless button was clicked"); }

void GalleryViewController::showSheetImpl(NSObject*) {
    Ref<NSWindow> window = view()->window();
    Ref<NSStoryboard> board = storyboard();
    // A second click while a sheet is attached returns here, so only one sheet shows at a time.
    if (!window || !board || window->attachedSheet()) return;
    Ref<NSObject> controller = board->instantiateControllerWithIdentifier("sheet");
    auto* content = static_cast<NSViewController*>(controller.get());
    // The borderless sheet window takes the size of the scene's content view, placed at the
    // origin.
    auto sheet = make<NSWindow>(NSRect{CGPointZero, content->view()->frame().size}, NSWindowStyleMaskBorderless,
                                NSBackingStoreBuffered, false);
    sheet->setContentViewController(content);
    Weak<GalleryViewController> weakSelf(this);
    // The handler reports whichever code ends the sheet, such as the OK code from the sheet's Done
    // button. A weak reference means a controller gone by then reports nothing.
    window->beginSheet(sheet, [weakSelf](NSModalResponse code) {
        if (Ref<GalleryViewController> self = weakSelf.lock()) {
            self->report(NSString("The sheet ended with code " + std::to_string(code)));
        }
    });
    report("A sheet is showing");
}

void GalleryViewController::showMotionImpl(NSObject*) {
    if (!motionWindowController_) {
        Ref<NSStoryboard> board = storyboard();
        if (!board) return;
        Ref<NSObject> made = board->instantiateControllerWithIdentifier("motionWindow");
        // If the storyboard has no "motionWindow" scene, or it is not a window controller, nothing
        // opens and the status label stays unchanged.
        if (!made || !made->isKindOfClass(NSWindowController::staticClass())) return;
        motionWindowController_ = static_cast<NSWindowController*>(made.get());
    }
    motionWindowController_->showWindow(this);
    report("The motion window is showing");
}

void GalleryViewController::showKitImpl(NSObject*) {
    // The window controller is made once and reused on each later click.
    if (!kitWindowController_) kitWindowController_ = GalleryKitController::makeWindowController();
    kitWindowController_->showWindow(this);
    report("The Kit window is showing");
}
