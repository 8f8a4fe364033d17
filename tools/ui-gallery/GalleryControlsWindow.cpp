/*
 * Builds the gallery's "Controls" window from five sections, each added to the content view by its
 * own helper: buttons, a check mark, a progress bar with its drag area and divider lines, a veiled
 * pair of buttons, and tooltip anchors. The helpers share only the label and button factories. No
 * controller is needed, because the only action, Animate, targets the progress drag view.
 */
#include "tools/ui-gallery/GalleryControlsWindow.h"

#include <string>

#include "installer/controls/BorderButton.h"
#include "installer/controls/ClickableImageView.h"
#include "installer/controls/DisableView.h"
#include "installer/controls/Line.h"
#include "installer/controls/NSView+ToolTip.h"
#include "installer/controls/ProgressView.h"
#include "installer/controls/ThemeButton.h"
#include "platform/runtime/Runtime.h"
#include "platform/text/NSFont.h"
#include "tools/ui-gallery/GalleryLabel.h"
#include "tools/ui-gallery/GalleryProgressDrag.h"
#include "tools/ui-gallery/GalleryToolTipAnchor.h"

namespace GalleryControlsWindow {
namespace {

// Headings in the semi-bold face, the rest regular.
Ref<NSTextField> label(const std::string& text, CGFloat size, NSPoint origin) {
    // Sizes above 14 get the semi-bold face: the 18-point headings do, and the 13 and 11-point
    // text does not.
    return galleryLabel(text, size > 14 ? "Poppins-SemiBold" : "Poppins-Regular", size, origin);
}

template <class Button>
Ref<Button> styledButton(const char* title, NSRect frame, bool enabled) {
    auto button = make<Button>();
    button->setTitle(title);
    button->setFont(NSFont::fontWithNameOrSystem("Poppins-Medium", 13));
    // Title and font go on before initWithFrame, and the enabled state is set last.
    button->initWithFrame(frame);
    button->setEnabled(enabled);
    return button;
}

// A state-image button with the demonstration images; `checked` shows the checked pair.
Ref<VelmoButton> stateImageButton(NSRect frame, bool enabled, bool checked) {
    auto button = make<VelmoButton>();
    // This qualified call uses NSButton's own setImage for the normal image, not any VelmoButton
    // version of it.
    button->NSButton::setImage(NSImage::imageNamed("demo_play_normal"));
    button->setImagePosition(NSImageOnly);
    button->initWithFrame(frame);
    button->setHoverdImage(NSImage::imageNamed("demo_play_hover"));
    button->setMousedownImage(NSImage::imageNamed("demo_play_pressed"));
    button->setDisableImage(NSImage::imageNamed("demo_play_disabled"));
    button->setCheckedImage(NSImage::imageNamed("demo_play_checked"));
    button->setCheckedHoverImage(NSImage::imageNamed("demo_play_checked_hover"));
    // The checked state and enabled state are set after all six images.
    button->setIsChecked(checked);
    button->setEnabled(enabled);
    return button;
}

void addButtons(NSView* content) {
    content->addSubview(label("Buttons", 18, NSMakePoint(40, 550)));
    // Buttons are 130 wide with 20 between them, so each starts 150 after the last: 40, 190, 340
    // and 490.
    content->addSubview(styledButton<ThemeButton>("Install", NSMakeRect(40, 500, 130, 36), true));
    content->addSubview(styledButton<ThemeButton>("Install", NSMakeRect(190, 500, 130, 36), false));
    content->addSubview(styledButton<BorderButton>("Later", NSMakeRect(340, 500, 130, 36), true));
    content->addSubview(styledButton<BorderButton>("Later", NSMakeRect(490, 500, 130, 36), false));
    // The 32-point state buttons sit at y 502, centred in the 36-point row at 500: 500 + (36 - 32)
    // / 2.
    content->addSubview(stateImageButton(NSMakeRect(650, 502, 32, 32), true, false));
    content->addSubview(stateImageButton(NSMakeRect(700, 502, 32, 32), false, false));
    content->addSubview(stateImageButton(NSMakeRect(750, 502, 32, 32), true, true));
    content->addSubview(label("enabled and disabled; state images: normal, disabled, checked", 11,
                              NSMakePoint(40, 476)));
}

void addCheckMark(NSView* content) {
    auto check = make<ClickableImageView>();
    check->initWithFrame(NSMakeRect(40, 420, 16, 16));
    // The view starts by showing the same image it is given as its off image.
    check->setImage(NSImage::imageNamed("check_off"));
    check->setOffImage(NSImage::imageNamed("check_off"));
    check->setOnImage(NSImage::imageNamed("check_on"));
    content->addSubview(check);
    content->addSubview(label("I have read and agree to the terms (click the box)", 13, NSMakePoint(64, 418)));
}

void addProgress(NSView* content) {
    content->addSubview(label("Progress (drag on the bar)", 18, NSMakePoint(40, 370)));
    auto bar = make<ProgressView>();
    bar->initWithFrame(NSMakeRect(40, 340, 480, 8));
    bar->setProgress(0.42);
    content->addSubview(bar);
    // The drag view, 28 high from y 330, spans the 8-point bar (340 to 348) with 10 points to
    // spare above and below, and it lies over the bar because it is added later.
    auto drag = make<GalleryProgressDrag>(NSMakeRect(40, 330, 480, 28));
    drag->bar = bar.get();
    content->addSubview(drag);
    auto animate = styledButton<BorderButton>("Animate", NSMakeRect(540, 326, 110, 30), true);
    // The drag view handles animate:.
    animate->setTarget(drag.get());
    animate->setAction(sel_registerName("animate:"));
    content->addSubview(animate);

    auto grey = make<Line>();
    // The grey line keeps Line's default colour; the green one below it is 2 points thick with its
    // colour set.
    grey->initWithFrame(NSMakeRect(40, 300, 820, 1));
    content->addSubview(grey);
    auto green = make<Line>();
    green->initWithFrame(NSMakeRect(40, 292, 820, 2));
    green->setColor(NSColor::colorWithSRGBRed(59 / 255.0, 186 / 255.0, 84 / 255.0, 1));
    content->addSubview(green);
}

void addVeil(NSView* content) {
    content->addSubview(label("A veil over live controls", 18, NSMakePoint(40, 250)));
    // The veil takes every point its superview asks it about, inside it or not: it gets a view of
    // its own over the two buttons, so that it blocks them and not the whole window.
    auto veiled = make<NSView>(NSMakeRect(30, 186, 370, 56));
    // Coordinates inside veiled are its own: the buttons sit 10 points in, and the veil takes
    // veiled's full bounds.
    veiled->addSubview(styledButton<ThemeButton>("Under the veil", NSMakeRect(10, 10, 160, 36), true));
    veiled->addSubview(styledButton<BorderButton>("Also under it", NSMakeRect(190, 10, 160, 36), true));
    // The veil is added after the buttons, so it lies over them.
    veiled->addSubview(make<DisableView>(veiled->bounds()));
    content->addSubview(veiled);
    content->addSubview(label("clicks stop at the veil", 11, NSMakePoint(40, 168)));
}

void addToolTips(NSView* content) {
    content->addSubview(label("Tooltips (point at a word)", 18, NSMakePoint(480, 250)));
    struct Anchor {
        const char* word;
        ToolTip::Direction direction;
        NSPoint origin;
    };
    // Each word names where its tip appears: top puts the tip below the word, bottom above it,
    // left to its right and right to its left. Words are 80 apart from x 480, and "edge" sits at
    // 840, near the right edge of the 900-wide window.
    const Anchor anchors[] = {{"below", ToolTip::Direction::top, {480, 206}},
                              {"above", ToolTip::Direction::bottom, {560, 206}},
                              {"right", ToolTip::Direction::left, {640, 206}},
                              {"left", ToolTip::Direction::right, {720, 206}},
                              {"edge", ToolTip::Direction::left, {840, 140}}};
    for (const Anchor& a : anchors) {
        auto anchor = make<GalleryToolTipAnchor>();
        anchor->setStringValue(a.word);
        // The field is made read-only and plain, with no border, bezel or background, so only the
        // word shows.
        anchor->setEditable(false);
        anchor->setSelectable(false);
        anchor->setBordered(false);
        anchor->setBezeled(false);
        anchor->setDrawsBackground(false);
        anchor->setFont(NSFont::fontWithNameOrSystem("Poppins-Medium", 13));
        // The field is sized to its word first and then moved, so the set origin holds and the
        // frame fits the text.
        anchor->sizeToFit();
        anchor->setFrameOrigin(a.origin);
        // The tip text depends only on the direction; right is the final case.
        anchor->tip = std::string("A tip ") + (a.direction == ToolTip::Direction::top      ? "below the word"
                                               : a.direction == ToolTip::Direction::bottom ? "above the word"
                                               : a.direction == ToolTip::Direction::left   ? "to the right of the word"
                                                                                           : "to the left of the word");
        ToolTipAnchor::setToolTipDirection(anchor, a.direction);
        ToolTipAnchor::setToolTipDistance(anchor, 4);
        content->addSubview(anchor);
    }
    content->addSubview(label("\"edge\" asks for the right side: move the window to the screen's right edge", 11,
                              NSMakePoint(480, 118)));
}

}  // namespace

Ref<NSWindow> show() {
    auto window = make<NSWindow>(NSMakeRect(140, 140, 900, 600),
                                 NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable,
                                 NSBackingStoreBuffered, false);
    window->setTitle("Controls");
    window->setBackgroundColor(NSColor::whiteColor());
    NSView* content = window->contentView();
    addButtons(content);
    addCheckMark(content);
    addProgress(content);
    addVeil(content);
    addToolTips(content);
    // The window is ordered front but, unlike the Alerts window, not made main.
    window->makeKeyAndOrderFront(nullptr);
    return window;
}

}  // namespace GalleryControlsWindow
