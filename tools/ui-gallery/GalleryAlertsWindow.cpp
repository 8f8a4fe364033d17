/*
 * Builds the "Alerts" window. show() creates the window and a GalleryAlertsController tied to it
 * as an associated object. It then adds the alert buttons, the result label the controller writes
 * to, corner views and close buttons, orders the window front and opens one alert last. The
 * buttons reach the controller through the showAlert: action, and each button's tag holds the Kind
 * of alert to show.
 */
#include "tools/ui-gallery/GalleryAlertsWindow.h"

#include <string>

#include "installer/alertkit/NBCloseButton.h"
#include "installer/alertkit/NBConerView.h"
#include "installer/alertkit/NSView+_NBCloseButton.h"
#include "platform/runtime/Runtime.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSButton.h"
#include "tools/ui-gallery/GalleryAlertsController.h"
#include "tools/ui-gallery/GalleryLabel.h"

namespace GalleryAlertsWindow {
namespace {

// Only this variable's address is used, as the unique key for the associated controller; its value
// plays no part.
const char kControllerKey = 0;

Ref<NSTextField> label(const std::string& text, CGFloat size, NSPoint origin) {
    return galleryLabel(text, "Poppins-Regular", size, origin);
}

void addAlertButtons(NSView* content, GalleryAlertsController* controller) {
    struct Entry {
        GalleryAlertsController::Kind kind;
        const char* title;
    };
    const Entry entries[] = {
        {GalleryAlertsController::leftWithTitle, "Left: title, two buttons"},
        {GalleryAlertsController::leftMessageOnly, "Left: message, one button"},
        {GalleryAlertsController::centredWithTitle, "Centred: title, two buttons"},
        {GalleryAlertsController::centredOneButton, "Centred: title only, one button"},
        {GalleryAlertsController::controllerOverAlert, "A controller's sheet over an alert"},
    };
    // Rows go down from y 500 in steps of 44: 500, 456, 412, 368 and 324 for the five entries.
    CGFloat y = 500;
    for (const Entry& entry : entries) {
        auto button = make<NSButton>(NSMakeRect(40, y, 300, 32));
        button->setTitle(entry.title);
        button->setFont(NSFont::fontWithNameOrSystem("Poppins-Regular", 13));
        // The tag carries the Kind that showAlert: reads back from the sender.
        button->setTag(entry.kind);
        button->setTarget(controller);
        button->setAction(sel_registerName("showAlert:"));
        content->addSubview(button);
        y -= 44;
    }
}

void addCornerViews(NSView* content) {
    struct Corner {
        NSUInteger masks;
        double radius;
        CGFloat red, green, blue;
    };
    // Each entry gives corner masks, radius and sRGB colour; the views stand 115 points apart from
    // x 420: 420, 535, 650 and 765.
    const Corner corners[] = {{3, 10, 0.23, 0.73, 0.33}, {15, 20, 0.96, 0.65, 0.14}, {8, 16, 0.35, 0.55, 0.9},
                              {0, 20, 0.6, 0.6, 0.6}};
    CGFloat x = 420;
    for (const Corner& c : corners) {
        auto view = make<NBConerView>();
        view->initWithFrame(NSMakeRect(x, 330, 100, 100));
        view->setBackgroundColor(NSColor::colorWithSRGBRed(c.red, c.green, c.blue, 1));
        view->setCornerMasks(c.masks);
        view->setCornerRadius(c.radius);
        content->addSubview(view);
        // The radius is shown as a whole number, as in "masks 3, radius 10".
        content->addSubview(label("masks " + std::to_string(c.masks) + ", radius " + std::to_string(int(c.radius)), 11,
                                  NSMakePoint(x, 306)));
        x += 115;
    }
}

void addCloseButtons(NSView* content) {
    // A card with its close button where addCloseByTarget puts it, and a large one to see the drawing.
    auto card = make<NBConerView>();
    card->initWithFrame(NSMakeRect(420, 120, 200, 120));
    card->setCornerMasks(15);
    card->setCornerRadius(10);
    // With a null target and action, the button only shows where addCloseByTarget places it.
    NBCloseButtonHost::addCloseByTarget(card, nullptr, nullptr);
    content->addSubview(card);
    content->addSubview(label("a close button in its corner", 11, NSMakePoint(420, 96)));

    auto large = make<NBCloseButton>();
    large->initWithFrame(NSMakeRect(680, 150, 60, 60));
    content->addSubview(large);
    auto hovering = make<NBCloseButton>();
    hovering->initWithFrame(NSMakeRect(760, 150, 60, 60));
    // The hovered state is set by hand, so its drawing shows without a pointer.
    hovering->setMouseHovering(true);
    content->addSubview(hovering);
    content->addSubview(label("plain, and hovered", 11, NSMakePoint(680, 120)));
}

}  // namespace

Ref<NSWindow> show() {
    auto window = make<NSWindow>(NSMakeRect(120, 120, 900, 600),
                                 NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable,
                                 NSBackingStoreBuffered, false);
    window->setTitle("Alerts");
    window->setBackgroundColor(NSColor::colorWithSRGBRed(0.96, 0.96, 0.96, 1));
    NSView* content = window->contentView();

    auto controller = make<GalleryAlertsController>();
    // The controller holds the window only weakly, so the caller must keep the returned window
    // alive.
    controller->window = window.get();
    // The window keeps its buttons' target alive.
    objc_setAssociatedObject(window.get(), &kControllerKey, controller.get(), OBJC_ASSOCIATION_RETAIN_NONATOMIC);

    content->addSubview(label("Alert sheets", 18, NSMakePoint(40, 550)));
    addAlertButtons(content, controller);
    auto result = label("No alert has ended yet", 13, NSMakePoint(40, 260));
    result->setFrameSize(NSMakeSize(320, 20));
    content->addSubview(result);
    // The controller holds the label weakly; the label lives on as a subview of the content view.
    controller->resultLabel = result.get();
    content->addSubview(label("Corner views and close buttons", 18, NSMakePoint(420, 550)));
    addCornerViews(content);
    addCloseButtons(content);

    window->makeKeyAndOrderFront(nullptr);
    window->makeMainWindow();
    // The alert comes last, after every view is added and the window is key and main, so the sheet
    // opens over finished content.
    controller->show(GalleryAlertsController::centredWithTitle);
    return window;
}

}  // namespace GalleryAlertsWindow
