#pragma once

// The title bar a titled window draws itself: the window's title centred, and the standard close,
// minimize and zoom buttons at its left end. The window owns the bar, keeps it over the top
// titleBarHeight points of its frame and sends mouse downs there to the bar first: a press on a
// button clicks it, a press anywhere else on the bar drags the window.
//
// The buttons are ordinary NSButtons: hiding one, or giving it another target and action, is how
// an application changes what the title bar offers. By default close sends performClose:,
// minimize miniaturize: and zoom zoom: to the window; a button whose style bit is missing
// (closable, miniaturizable, resizable) is disabled. While the mouse is over the three, the
// enabled ones show what they do (×, −, +).

#include <array>

#include "platform/ui/NSButton.h"
#include "platform/ui/NSView.h"

class PLATFORM_API WindowTitleBarButton : public NSButton {
    OBJC_CLASS(WindowTitleBarButton, NSButton)
public:
    static constexpr CGFloat diameter = 12;

    WindowTitleBarButton() = default;
    WindowTitleBarButton(NSWindowButton kind, NSRect frame);
    NSWindowButton kind() const { return kind_; }

    // Whether the button shows its glyph; the title bar sets it while the mouse is over the
    // buttons.
    bool showsGlyph() const { return showsGlyph_; }
    void setShowsGlyph(bool shows);

    // A filled circle in the button's colour, darker while pressed; grey when the window is not
    // the key window or the button is disabled.
    OBJC_OVERRIDE(void, drawRect, NSRect)

private:
    NSWindowButton kind_ = NSWindowCloseButton;
    bool showsGlyph_ = false;
};

class PLATFORM_API WindowTitleBar : public NSView {
    OBJC_CLASS(WindowTitleBar, NSView)
public:
    static constexpr CGFloat backgroundWhite = 0.91;
    static constexpr CGFloat separatorWhite = 0.78;
    static constexpr CGFloat titleFontSize = 13;

    WindowTitleBar();
    WindowTitleBarButton* button(NSWindowButton kind) const { return buttons_.at(kind).get(); }
    // Points the buttons at `window`; once, when the bar is made, so that an application's own
    // targets stay.
    void attachToWindow(NSWindow* window);
    // Enables the buttons the style asks for and disables the others.
    void enableButtonsForStyle(NSWindowStyleMask style);

    OBJC_OVERRIDE(void, drawRect, NSRect)
    OBJC_OVERRIDE(void, mouseEntered, NSEvent*)
    OBJC_OVERRIDE(void, mouseExited, NSEvent*)

private:
    std::array<Ref<WindowTitleBarButton>, 3> buttons_;
};
