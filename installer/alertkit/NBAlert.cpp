/*
 * Builds alert sheets and finds the windows they go on. alertWithTitle makes the window through
 * the constructor and lays out the icon and labels with Auto Layout constraints from the shared
 * NBAlertSet. It records the message label, which _alignDefaultAlert reads at sheet begin to place
 * the buttons. addConfirmButton and addCancelButton size each button and set its target and
 * action. In preset 1, the second button added finds the shared container through the first
 * button's superview. Buttons must be added before beginSheetInWindow, because the button row is
 * laid out there; the window-finding helpers walk mainWindow's chain of attached sheets.
 */
#include "installer/alertkit/NBAlert.h"

#include <vector>

#include "installer/alertkit/NBConerView.h"
#include "installer/alertkit/NSTextField+_NBLabel.h"
#include "installer/alertkit/NSView+_NBCloseButton.h"
#include "platform/dispatch/DispatchOnce.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSImageView.h"
#include "platform/ui/NSLayoutConstraint.h"

OBJC_CLASS_IMPLEMENTATION(NBAlert);

namespace {

using Constraints = std::vector<Ref<NSLayoutConstraint>>;

// view1.attr1 (relation) view2.attr2 + c; a single item when view2 is nil.
Ref<NSLayoutConstraint> relate(NSView* view1, NSLayoutAttribute attr1, NSLayoutRelation relation, NSView* view2,
                               NSLayoutAttribute attr2, CGFloat c) {
    // The multiplier is always 1, so every constraint built here reads attr1 = attr2 + c (or ≥ for
    // atLeast).
    return NSLayoutConstraint::constraintWithItem(view1, attr1, relation, view2, attr2, 1, c);
}

Ref<NSLayoutConstraint> equal(NSView* view1, NSLayoutAttribute attr1, NSView* view2, NSLayoutAttribute attr2,
                              CGFloat c = 0) {
    return relate(view1, attr1, NSLayoutRelationEqual, view2, attr2, c);
}

Ref<NSLayoutConstraint> atLeast(NSView* view1, NSLayoutAttribute attr1, NSView* view2, NSLayoutAttribute attr2,
                                CGFloat c = 0) {
    return relate(view1, attr1, NSLayoutRelationGreaterThanOrEqual, view2, attr2, c);
}

// With no second item the constant is an absolute size: fixed(icon, Width, 32) makes the icon
// exactly 32 points wide.
Ref<NSLayoutConstraint> fixed(NSView* view, NSLayoutAttribute attr, CGFloat value) {
    return relate(view, attr, NSLayoutRelationEqual, nullptr, NSLayoutAttributeNotAnAttribute, value);
}

// Systems from 10.16 on show the standard content view and a close button.
bool hasModernSheets() { return NSProcessInfo::processInfo()->isOperatingSystemAtLeastVersion({10, 16, 0}); }

void addToContent(NSView* content, NSView* view) {
    // Without this, the view's frame would be turned into constraints of its own that conflict
    // with the explicit ones added later.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(view);
}

// A label of the alert; preset 1 centres its text between the margins.
Ref<NSTextField> makeLabel(NSView* content, NSColor* color, NSFont* font, const NSString& text) {
    Ref<NSTextField> label = NBLabel::label();
    label->setTextColor(color);
    label->setFont(font);
    label->setStringValue(text);
    addToContent(content, label.get());
    return label;
}

// The horizontal rules of a centred label: within the margins, centred.
void centreBetweenMargins(Constraints& out, NSView* content, NSTextField* label, double marginX) {
    // In preset 1 (width 400, marginX 10) the two inequalities let the label grow to at most 400 −
    // 2 × 10 = 380 points, while the centre rule keeps it centred.
    label->setAlignment(NSTextAlignmentCenter);
    out.push_back(atLeast(label, NSLayoutAttributeLeading, content, NSLayoutAttributeLeading, marginX));
    out.push_back(atLeast(content, NSLayoutAttributeTrailing, label, NSLayoutAttributeTrailing, marginX));
    out.push_back(equal(label, NSLayoutAttributeCenterX, content, NSLayoutAttributeCenterX));
}

}  // namespace

NBAlert::NBAlert() {
    _window = make<NBKeyWindow>();
    _window->setStyleMask(NSWindowStyleMaskBorderless);
    _window->setHasShadow(true);
    _window->setOpaque(true);
    _window->setBackgroundColor(NSColor::clearColor().get());
    // Only before 10.16 is the content view replaced; it takes the current content frame, so later
    // setContentSize calls resize it as the content view.
    if (!hasModernSheets()) {
        auto corners = make<NBConerView>();
        corners->initWithFrame(_window->contentView()->frame());
        corners->setCornerRadius(10);
        _window->setContentView(corners.get());
    }
}

// Every method here reads the shared style when it runs: alertWithTitle, the add-button methods
// and _alignDefaultAlert each use the style in force at that moment.
NBAlertSet* NBAlert::setting() {
    static DispatchOnceToken once;
    static Ref<NBAlertSet> shared;
    dispatchOnce(once, [] {
        shared = make<NBAlertSet>();
        shared->setAlignment(1);
    });
    return shared.get();
}

NSWindow* NBAlert::windowImpl() { return _window.get(); }
// The buttons are held weakly, so these return null once nothing else, such as the view they were
// added to, keeps the button.
Ref<NSButton> NBAlert::confirmButtonImpl() { return _confirmButton.lock(); }
Ref<NSButton> NBAlert::cancelButtonImpl() { return _cancelButton.lock(); }

NSView* NBAlert::content() const { return _window->contentView(); }

// The width is pinned by a constraint; minHeight is only the starting height, since the content's
// bottom is tied to the button row in _alignDefaultAlert.
Ref<NBAlert> NBAlert::alertWithTitle(const NSString& title, const NSString& info) {
    NBAlertSet* s = setting();
    const bool centred = s->isCentred();
    auto alert = make<NBAlert>();
    NSView* content = alert->content();
    alert->_window->setContentSize(NSMakeSize(s->width(), s->minHeight()));
    Constraints constraints{fixed(content, NSLayoutAttributeWidth, s->width())};

    auto icon = make<NSImageView>();
    Ref<NSImage> image = s->icon();
    icon->setImage(image.get());
    addToContent(content, icon.get());
    // A missing image gives a zero-sized icon that is still placed. In preset 0 the title then
    // starts at marginX 30 + 0 + offsetIcon 17 = 47 points from the left.
    const NSSize iconSize = image ? image->size() : NSMakeSize(0, 0);
    constraints.push_back(fixed(icon.get(), NSLayoutAttributeWidth, iconSize.width));
    constraints.push_back(fixed(icon.get(), NSLayoutAttributeHeight, iconSize.height));
    constraints.push_back(equal(icon.get(), NSLayoutAttributeTop, content, NSLayoutAttributeTop, s->marginTop()));
    constraints.push_back(centred ? equal(icon.get(), NSLayoutAttributeCenterX, content, NSLayoutAttributeCenterX)
                                  : equal(icon.get(), NSLayoutAttributeLeading, content, NSLayoutAttributeLeading,
                                          s->marginX()));

    Ref<NSTextField> titleLabel;
    // When info is empty, the title goes into the message label instead (see the text chosen
    // below), so one text is never shown twice.
    if (!title.isEmpty() && !info.isEmpty()) {
        titleLabel = makeLabel(content, s->titleColor().get(), s->titleFont().get(), title);
        if (centred) {
            centreBetweenMargins(constraints, content, titleLabel.get(), s->marginX());
            constraints.push_back(equal(titleLabel.get(), NSLayoutAttributeTop, icon.get(), NSLayoutAttributeBottom,
                                        s->offsetIcon()));
        } else {
            // Preset 0 puts the title beside the icon, its top level with the icon's top.
            constraints.push_back(equal(titleLabel.get(), NSLayoutAttributeLeading, icon.get(),
                                        NSLayoutAttributeTrailing, s->offsetIcon()));
            constraints.push_back(equal(titleLabel.get(), NSLayoutAttributeTop, icon.get(), NSLayoutAttributeTop));
            constraints.push_back(atLeast(content, NSLayoutAttributeTrailing, titleLabel.get(),
                                          NSLayoutAttributeTrailing, s->marginX()));
        }
        alert->setTitleLabel(titleLabel.get());
    }

    Ref<NSTextField> message = makeLabel(content, s->introlductionColor().get(), s->introlductionFont().get(),
                                         info.isEmpty() ? title : info);
    if (centred) {
        centreBetweenMargins(constraints, content, message.get(), s->marginX());
        // Vertical chain: the message sits offsetLabel below the title when there is one,
        // otherwise offsetIcon below the icon.
        constraints.push_back(titleLabel ? equal(message.get(), NSLayoutAttributeTop, titleLabel.get(),
                                                 NSLayoutAttributeBottom, s->offsetLabel())
                                         : equal(message.get(), NSLayoutAttributeTop, icon.get(),
                                                 NSLayoutAttributeBottom, s->offsetIcon()));
    } else {
        constraints.push_back(equal(message.get(), NSLayoutAttributeLeading, icon.get(), NSLayoutAttributeTrailing,
                                    s->offsetIcon()));
        constraints.push_back(atLeast(content, NSLayoutAttributeTrailing, message.get(), NSLayoutAttributeTrailing,
                                      s->marginX()));
        // Without a title in preset 0, the message's top lines up with the icon's top, beside it.
        constraints.push_back(titleLabel ? equal(message.get(), NSLayoutAttributeTop, titleLabel.get(),
                                                 NSLayoutAttributeBottom, s->offsetLabel())
                                         : equal(message.get(), NSLayoutAttributeTop, icon.get(), NSLayoutAttributeTop));
    }
    alert->setIntrolLabel(message.get());
    // Every constraint of the icon and labels is activated in one call, after all of them are
    // built.
    NSLayoutConstraint::activateConstraints(constraints);
    return alert;
}

// ---- buttons ------------------------------------------------------------------------------------

void NBAlert::sizeButton(NSButton* button) {
    NBAlertSet* s = setting();
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    NSLayoutConstraint::activateConstraints(
        {relate(button, NSLayoutAttributeWidth, NSLayoutRelationGreaterThanOrEqual, nullptr,
                NSLayoutAttributeNotAnAttribute, s->buttonWidth()),
         fixed(button, NSLayoutAttributeHeight, s->buttonHeight())});
}

Ref<NSView> NBAlert::buttonContainer(NSView* firstButton) {
    // The other button, if already added, gives its superview, so both buttons end up in one
    // container whatever order they are added in.
    if (firstButton) {
        if (Ref<NSView> shared = firstButton->superview()) return shared;
    }
    auto container = make<NSView>();
    addToContent(content(), container.get());
    return container;
}

void NBAlert::addConfirmButtonImpl(NSButton* button) {
    if (!button) return;
    // The confirm button's target and action are always replaced, unlike the cancel button's
    // below.
    Ref<NSView> parent = setting()->isCentred() ? buttonContainer(cancelButton().get()) : Ref<NSView>(content());
    parent->addSubview(button);
    sizeButton(button);
    _confirmButton = button;
    button->setTarget(_window.get());
    button->setAction(sel_registerName("_confirm:"));
}

void NBAlert::addCancelButtonImpl(NSButton* button) {
    if (!button) return;
    Ref<NSView> parent = setting()->isCentred() ? buttonContainer(confirmButton().get()) : Ref<NSView>(content());
    parent->addSubview(button);
    sizeButton(button);
    _cancelButton = button;
    Ref<NSObject> target = button->target();
    SEL action = button->action();
    // A caller-set action is kept only when its target exists and responds to it; otherwise the
    // window's _cancel: ends the sheet.
    if (!(target && action && target->respondsToSelector(action))) {
        button->setTarget(_window.get());
        button->setAction(sel_registerName("_cancel:"));
    }
}

void NBAlert::_alignDefaultAlertImpl() {
    NBAlertSet* s = setting();
    NSView* content = this->content();
    Ref<NSButton> confirm = confirmButton(), cancel = cancelButton();
    Ref<NSTextField> message = introlLabel();
    // With no buttons, no constraint ties the content's bottom to anything.
    if (!confirm && !cancel) return;
    Constraints constraints;
    // Where the buttons' row begins: below the message, or below the top when there is none.
    auto belowMessage = [&](NSView* view, bool exact) {
        NSView* above = message ? static_cast<NSView*>(message.get()) : content;
        const NSLayoutAttribute edge = message ? NSLayoutAttributeBottom : NSLayoutAttributeTop;
        return exact ? equal(view, NSLayoutAttributeTop, above, edge, s->offsetLabelButton())
                     : atLeast(view, NSLayoutAttributeTop, above, edge, s->offsetLabelButton());
    };

    if (s->isCentred()) {
        // In preset 1 both buttons share this container, so either one gives it.
        Ref<NSView> container = (confirm ? confirm : cancel)->superview();
        auto placeContainer = [&] {
            constraints.push_back(equal(content, NSLayoutAttributeBottom, container, NSLayoutAttributeBottom,
                                        s->marginBottom()));
            constraints.push_back(belowMessage(container, true));
            constraints.push_back(equal(container, NSLayoutAttributeCenterX, content, NSLayoutAttributeCenterX));
        };
        // Each button spans the container's full height, so the container is exactly one button
        // row high.
        for (NSButton* button : {cancel.get(), confirm.get()}) {
            if (!button) continue;
            constraints.push_back(equal(button, NSLayoutAttributeTop, container, NSLayoutAttributeTop));
            constraints.push_back(equal(button, NSLayoutAttributeBottom, container, NSLayoutAttributeBottom));
        }
        if (cancel) {
            constraints.push_back(equal(cancel.get(), NSLayoutAttributeLeading, container, NSLayoutAttributeLeading));
        }
        if (confirm) {
            constraints.push_back(equal(confirm.get(), NSLayoutAttributeTrailing, container, NSLayoutAttributeTrailing));
            placeContainer();
            // The 10-point gap here is fixed; it does not use offsetButton. With confirm alone,
            // its leading edge meets the container's, so the container wraps that one button.
            constraints.push_back(cancel ? equal(confirm.get(), NSLayoutAttributeLeading, cancel.get(),
                                                 NSLayoutAttributeTrailing, 10)
                                         : equal(confirm.get(), NSLayoutAttributeLeading, container,
                                                 NSLayoutAttributeLeading));
        } else {
            // With cancel alone, its leading (set above) and trailing edges both meet the
            // container's.
            constraints.push_back(equal(cancel.get(), NSLayoutAttributeTrailing, container, NSLayoutAttributeTrailing));
            placeContainer();
        }
    } else {
        for (NSButton* button : {confirm.get(), cancel.get()}) {
            if (!button) continue;
            // The inequality lets the message sit higher than the row when the row is pushed down
            // by other content. Each button's bottom is exactly marginBottom above the content's
            // bottom, which fixes the window's height.
            constraints.push_back(belowMessage(button, false));
            constraints.push_back(equal(content, NSLayoutAttributeBottom, button, NSLayoutAttributeBottom,
                                        s->marginBottom()));
        }
        // Confirm takes the right edge when present: in preset 0 it ends 30 points from the right,
        // and cancel ends offsetButton 10 points left of confirm.
        NSButton* rightmost = confirm ? confirm.get() : cancel.get();
        constraints.push_back(equal(content, NSLayoutAttributeTrailing, rightmost, NSLayoutAttributeTrailing,
                                    s->marginX()));
        if (confirm && cancel) {
            constraints.push_back(equal(confirm.get(), NSLayoutAttributeLeading, cancel.get(),
                                        NSLayoutAttributeTrailing, s->offsetButton()));
        }
    }
    NSLayoutConstraint::activateConstraints(constraints);
}

// ---- sheets -------------------------------------------------------------------------------------

void NBAlert::beginSheetInWindow(NSWindow* parent, Completion completion) {
    // Before 10.16 no close button is added, whatever the style says.
    if (setting()->displayCloseButton() && hasModernSheets()) {
        NBCloseButtonHost::addCloseByTarget(content(), _window.get(), sel_registerName("_close:"));
    }
    _alignDefaultAlert();
    // A nil parent means the deepest sheet already shown, so a new alert stacks on top. With no
    // window at all the method returns and the completion is never called.
    Ref<NSWindow> host = parent ? Ref<NSWindow>(parent) : existedWindow();
    if (!host) return;
    host->beginCriticalSheet(_window.get(), [completion = std::move(completion)](NSModalResponse code) {
        // The end handler only queues the completion, so it runs after the sheet machinery
        // returns, on the main queue.
        DispatchQueue::main()->async([completion, code] {
            if (completion) completion(code);
        });
    });
}

void NBAlert::beginSheetWithCancel(std::function<void()> cancel, std::function<void()> confirm) {
    beginSheetWithCompletion([cancel = std::move(cancel), confirm = std::move(confirm)](NSModalResponse code) {
        // A close (NBAlertCodeClose) matches neither branch, so neither block runs.
        if (code == NBAlertCodeConfirm && confirm) confirm();
        if (code == NBAlertCodeCancel && cancel) cancel();
    });
}

void NBAlert::beginSheetViewController(NSViewController* controller, NSWindow* window, Completion handler) {
    if (!controller) return;
    // The duplicate check compares exact classes, so a subclass of a shown controller is not
    // treated as a duplicate. Only the sheets listed by this one window are checked. On a match
    // nothing is shown and the handler is not called.
    Ref<NSWindow> lookUp = window ? Ref<NSWindow>(window) : mainWindow();
    if (lookUp) {
        for (const Ref<NSWindow>& sheet : lookUp->sheets()) {
            NSResponder* shown = sheet->contentViewController();
            if (shown && object_getClass(shown) == object_getClass(controller)) return;
        }
    }
    // The window takes the size of the controller's view, as a window given a content controller does.
    _window->setContentSize(controller->view()->frame().size);
    _window->setContentViewController(controller);
    beginSheetInWindow(window, std::move(handler));
}

void NBAlert::endSheetWithCodeImpl(NSModalResponse code) {
    // A window not currently shown as a sheet has no sheet parent, and nothing happens.
    if (Ref<NSWindow> parent = _window->sheetParent()) parent->endSheet(_window.get(), code);
}

// ---- finding windows ----------------------------------------------------------------------------

Ref<NSWindow> NBAlert::mainWindow() {
    NSApplication* app = NSApplication::sharedApplication();
    // A modal window wins over any main window.
    if (NSWindow* modal = app->modalWindow()) return modal;
    Ref<NSWindow> main = app->mainWindow();
    // The last window in the list that reports being main replaces the application's answer; that
    // answer stays only when no window reports it.
    for (const Ref<NSWindow>& window : app->windows()) {
        if (window->isMainWindow()) main = window;
    }
    return main;
}

Ref<NSWindow> NBAlert::existedWindow() {
    Ref<NSWindow> window = mainWindow();
    while (window && window->attachedSheet()) window = window->attachedSheet();
    return window;
}

void NBAlert::endAttachedAlert() { endAttachedAlertWithCode(NBAlertCodeClose); }

void NBAlert::endAttachedAlertWithCode(NSModalResponse code) {
    Ref<NSWindow> main = mainWindow();
    // Only the sheet directly on mainWindow is ended, not sheets stacked deeper on it.
    if (NSWindow* sheet = main ? main->attachedSheet() : nullptr) main->endSheet(sheet, code);
}

void NBAlert::endAlertByWindowTitle(const NSString& title) {
    // Walks down the chain. For main → A "x" → B "y" with title "y": A does not match, then window
    // becomes A, and B matches and is ended by A with -1000.
    for (Ref<NSWindow> window = mainWindow(); window;) {
        NSWindow* sheet = window->attachedSheet();
        if (!sheet) return;
        // The non-empty check keeps an empty title from matching untitled sheets.
        if (!sheet->title().isEmpty() && sheet->title() == title) {
            if (Ref<NSWindow> parent = sheet->sheetParent()) parent->endSheet(sheet, NBAlertCodeClose);
            return;
        }
        window = sheet;
    }
}
