// The alert sheet: the shared style and its presets, how a ready-made alert lays itself out, the
// buttons' wiring, the return codes delivered through real clicks, the two system-version
// branches, and finding and ending sheets on the main window.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "installer/alertkit/NBAlert.h"
#include "installer/alertkit/NBConerView.h"
#include "installer/alertkit/NSView+_NBCloseButton.h"
#include "installer/alertkit/NSViewController+NBAlert.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/NSApplication.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// The shared style is process-wide: each test starts from the state the program starts with.
void resetSharedStyle() {
    // Setting the alignment rewrites every number of its preset, as the first test shows, so this
    // one call also undoes margins or sizes a test changed; fonts are not restored by it.
    NBAlertSet* s = NBAlert::setting();
    s->setAlignment(1);
    s->setDisplayCloseButton(true);
}

// Each test gets a fresh 640×420 main window, and the sheets that tests begin attach to it (or to
// a sheet already on it); the system version is pinned so the branch a test sees does not depend
// on the machine running it.
class AlertSheet : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        resetSharedStyle();
        // 11.0.0 is past 10.16, so sheets get a close button and no corner view unless a test sets
        // another version.
        setSystemVersion({11, 0, 0});
        main = makeWindow(NSMakeRect(100, 100, 640, 420));
        main->makeMainWindow();
    }
    void TearDown() override {
        // Clears the version set in SetUp or by a test before the style is reset, so no override
        // outlives the test.
        NSProcessInfo::processInfo()->setOperatingSystemVersion(std::nullopt);
        resetSharedStyle();
        HeadlessApplicationTest::TearDown();
    }
    static void setSystemVersion(NSOperatingSystemVersion version) {
        NSProcessInfo::processInfo()->setOperatingSystemVersion(version);
    }
    // A plain button of the given title.
    static Ref<NSButton> button(const char* title) {
        auto b = make<NSButton>();
        b->setTitle(title);
        return b;
    }
    // The frame of a view of the sheet in the sheet's content coordinates (y up).
    static NSRect frameInContent(NSView* view) {
        // Converting the whole bounds, not the frame, puts nested views and the content bounds in
        // one coordinate system for comparison.
        return view->convertRectToView(view->bounds(), view->window()->contentView());
    }

    Ref<NSWindow> main;
};

}  // namespace

TEST_F(AlertSheet, TheSharedStyleStartsCentredAndEachAlignmentWritesItsWholePreset) {
    // A new set holds the alignment-0 numbers; the shared one differs only because
    // resetSharedStyle switches it to 1.
    auto fresh = make<NBAlertSet>();
    EXPECT_EQ(0, fresh->alignment());
    EXPECT_EQ(500, fresh->width());
    EXPECT_EQ(30, fresh->marginX());
    EXPECT_TRUE(fresh->displayCloseButton());

    NBAlertSet* shared = NBAlert::setting();
    EXPECT_EQ(shared, NBAlert::setting()) << "made once";
    struct Preset {
        NSInteger alignment;
        double width, minHeight, offsetIcon, marginX, marginTop, marginBottom, offsetLabel, offsetButton,
            offsetLabelButton, buttonWidth, buttonHeight;
    };
    // An alignment outside 0 and 1 (7 here) is expected to take exactly alignment 1's numbers.
    for (const Preset& p : {Preset{0, 500, 156, 17, 30, 45, 25, 3, 10, 12, 80, 20},
                            Preset{1, 400, 150, 20, 10, 30, 40, 10, 10, 20, 120, 30},
                            Preset{7, 400, 150, 20, 10, 30, 40, 10, 10, 20, 120, 30}}) {
        SCOPED_TRACE("alignment " + std::to_string(p.alignment));
        // Two values are changed and the font captured before the switch, so the checks below
        // prove the switch overwrites those numbers but keeps the same font object.
        shared->setMarginX(99);
        shared->setButtonHeight(99);
        Ref<NSFont> font = shared->titleFont();
        shared->setAlignment(p.alignment);
        EXPECT_EQ(p.alignment, shared->alignment());
        EXPECT_EQ(p.width, shared->width());
        EXPECT_EQ(p.minHeight, shared->minHeight());
        EXPECT_EQ(p.offsetIcon, shared->offsetIcon());
        EXPECT_EQ(p.marginX, shared->marginX()) << "an earlier change is discarded";
        EXPECT_EQ(p.marginTop, shared->marginTop());
        EXPECT_EQ(p.marginBottom, shared->marginBottom());
        EXPECT_EQ(p.offsetLabel, shared->offsetLabel());
        EXPECT_EQ(p.offsetButton, shared->offsetButton());
        EXPECT_EQ(p.offsetLabelButton, shared->offsetLabelButton());
        EXPECT_EQ(p.buttonWidth, shared->buttonWidth());
        EXPECT_EQ(p.buttonHeight, shared->buttonHeight());
        EXPECT_EQ(font, shared->titleFont()) << "fonts are not part of a preset";
    }
}

TEST_F(AlertSheet, TheTitleShowsOnlyBesideAMessageAndTheMessagePrefersTheInfo) {
    struct Case {
        const char* title;
        const char* info;
        bool titleLabel;
        const char* message;
    };
    // The title label appears only when both strings are non-empty; otherwise whichever is
    // non-empty goes to the introl label, and with both empty it holds an empty string.
    for (const Case& c : {Case{"Title", "Info", true, "Info"}, Case{"Title", "", false, "Title"},
                          Case{"", "Info", false, "Info"}, Case{"", "", false, ""}}) {
        SCOPED_TRACE(std::string(c.title) + "/" + c.info);
        Ref<NBAlert> alert = NBAlert::alertWithTitle(c.title, c.info);
        Ref<NSTextField> title = alert->titleLabel();
        ASSERT_EQ(c.titleLabel, static_cast<bool>(title));
        if (title) {
            EXPECT_EQ(NSString(c.title), title->stringValue());
        }
        ASSERT_TRUE(alert->introlLabel());
        EXPECT_EQ(NSString(c.message), alert->introlLabel()->stringValue());
        EXPECT_FALSE(alert->introlLabel()->isEditable());
        EXPECT_FALSE(alert->introlLabel()->isSelectable());
        // The content holds the icon plus one label, or two when a title label was made.
        EXPECT_EQ(c.titleLabel ? 3u : 2u, alert->window()->contentView()->subviews().size()) << "icon and labels";
    }
}

// Laid out on the screen: where the message sits without a title, and the buttons' row, in both
// presets (numbers from the shared style).
TEST_F(AlertSheet, APresetPlacesTheMessageAndButtonsByItsNumbers) {
    for (NSInteger alignment : {0, 1}) {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        NBAlertSet* s = NBAlert::setting();
        s->setAlignment(alignment);
        // With no close button, the first subview of the content is the icon, which the frame
        // checks below take for granted.
        s->setDisplayCloseButton(false);
        Ref<NBAlert> alert = NBAlert::alertWithTitle("", "Only a message");
        auto cancel = button("Cancel"), confirm = button("OK");
        alert->addCancelButton(cancel);
        alert->addConfirmButton(confirm);
        alert->beginSheet();
        NSWindow* sheet = alert->window();
        // Frames are read only after layout runs, so they reflect the constraints the sheet set
        // up.
        sheet->layoutIfNeeded();
        NSView* content = sheet->contentView();
        NSView* icon = content->subviews().front().get();
        const NSRect iconFrame = frameInContent(icon), message = frameInContent(alert->introlLabel().get());
        const NSRect cancelFrame = frameInContent(cancel), confirmFrame = frameInContent(confirm);
        const NSRect bounds = content->bounds();

        // Alignment 0: width 500 and marginX 30 put confirm's right edge at x 470, marginBottom 25
        // puts its bottom at y 25, height 20. Alignment 1: width 400 centres the icon at x 200,
        // and buttons sit 40 up with height 30.
        EXPECT_EQ(s->width(), bounds.size.width);
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(bounds) - s->marginTop(), CGRectGetMaxY(iconFrame));
        if (alignment == 0) {
            EXPECT_DOUBLE_EQ(CGRectGetMaxY(iconFrame), CGRectGetMaxY(message)) << "the message's top is the icon's";
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(iconFrame) + s->offsetIcon(), CGRectGetMinX(message));
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(bounds) - s->marginX(), CGRectGetMaxX(confirmFrame));
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(cancelFrame) + s->offsetButton(), CGRectGetMinX(confirmFrame));
        } else {
            EXPECT_DOUBLE_EQ(CGRectGetMinY(iconFrame) - s->offsetIcon(), CGRectGetMaxY(message)) << "offsetIcon below the icon";
            EXPECT_DOUBLE_EQ(CGRectGetMidX(bounds), CGRectGetMidX(iconFrame));
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(cancelFrame) + 10, CGRectGetMinX(confirmFrame)) << "a fixed 10 points";
            EXPECT_NEAR(CGRectGetMidX(bounds), (CGRectGetMinX(cancelFrame) + CGRectGetMaxX(confirmFrame)) / 2, 0.5) << "the row is centred";
            EXPECT_DOUBLE_EQ(CGRectGetMinY(message) - s->offsetLabelButton(), CGRectGetMaxY(confirmFrame));
        }
        EXPECT_DOUBLE_EQ(s->marginBottom(), CGRectGetMinY(confirmFrame));
        EXPECT_EQ(s->buttonHeight(), confirmFrame.size.height);
        // The preset's button width is a minimum: a wider title may make the button wider.
        EXPECT_GE(cancelFrame.size.width, s->buttonWidth());
        EXPECT_LT(CGRectGetMaxX(cancelFrame), CGRectGetMinX(confirmFrame)) << "cancel left of confirm";
        alert->endSheet();
        drain();
    }
}

TEST_F(AlertSheet, ACancelButtonKeepsAWorkingActionWhileConfirmAlwaysEndsTheSheet) {
    auto recorder = make<ActionRecorder>();
    Ref<NBAlert> alert = NBAlert::alertWithTitle("T", "I");
    auto cancel = button("Cancel"), confirm = button("OK");
    cancel->setTarget(recorder.get());
    cancel->setAction(sel_registerName("clicked:"));
    confirm->setTarget(recorder.get());
    confirm->setAction(sel_registerName("clicked:"));
    alert->addCancelButton(cancel);
    alert->addConfirmButton(confirm);
    // A cancel button whose target answers its action keeps both; confirm is always retargeted to
    // the sheet's window with _confirm:.
    EXPECT_EQ(recorder.get(), cancel->target().get());
    EXPECT_EQ(alert->window(), confirm->target().get());
    EXPECT_EQ(sel_registerName("_confirm:"), confirm->action());

    Ref<NBAlert> second = NBAlert::alertWithTitle("T", "I");
    auto broken = button("Cancel");
    broken->setTarget(recorder.get());
    broken->setAction(sel_registerName("noSuchAction:"));
    second->addCancelButton(broken);
    EXPECT_EQ(second->window(), broken->target().get()) << "a target that does not answer is replaced";
    EXPECT_EQ(sel_registerName("_cancel:"), broken->action());
    // The retargeted button is still what cancelButton returns.
    EXPECT_EQ(second->cancelButton().get(), broken.get());
}

// Clicked as a user does: each way out of the sheet delivers its code, later, on the main queue.
TEST_F(AlertSheet, EachWayOutDeliversItsCode) {
    enum class Way { confirm, cancel, closeButton, endSheet };
    struct Case {
        Way way;
        NSModalResponse code;
        const char* ran;
    };
    // Confirm gives 1 and cancel 0; the close button and endSheet both give -1000, and neither of
    // those runs a block of the second alert.
    for (const Case& c : {Case{Way::confirm, 1, "confirm"}, Case{Way::cancel, 0, "cancel"},
                          Case{Way::closeButton, -1000, ""}, Case{Way::endSheet, -1000, ""}}) {
        SCOPED_TRACE(static_cast<int>(c.way));
        Ref<NBAlert> alert = NBAlert::alertWithTitle("Title", "Info");
        auto cancel = button("Cancel"), confirm = button("OK");
        alert->addCancelButton(cancel);
        alert->addConfirmButton(confirm);
        std::vector<NSModalResponse> codes;
        // The completion is expected to receive exactly one code per sheet, which the vector lets
        // the test check.
        alert->beginSheetWithCompletion([&](NSModalResponse code) { codes.push_back(code); });
        // The blocks of beginSheetWithCancel:confirm: on a second alert over the first.
        Ref<NBAlert> blocks = NBAlert::alertWithTitle("", "Second");
        auto cancel2 = button("Cancel"), confirm2 = button("OK");
        blocks->addCancelButton(cancel2);
        blocks->addConfirmButton(confirm2);
        std::string ran;
        blocks->beginSheetWithCancel([&] { ran += "cancel"; }, [&] { ran += "confirm"; });
        EXPECT_EQ(alert->window(), blocks->window()->sheetParent().get()) << "on the deepest sheet";
        EXPECT_EQ(blocks->window(), NBAlert::existedWindow());
        blocks->window()->layoutIfNeeded();
        alert->window()->layoutIfNeeded();
        // Draining lets both sheets finish appearing before any click is sent.
        drain();

        // Sheets are closed top first, the second alert before the first it sits on.
        for (NBAlert* a : {blocks.get(), alert.get()}) {
            Ref<NSButton> pressed;
            if (c.way == Way::confirm) pressed = a->confirmButton();
            if (c.way == Way::cancel) pressed = a->cancelButton();
            if (c.way == Way::closeButton) pressed = NBCloseButtonHost::closeButton(a->window()->contentView());
            if (pressed) {
                events.click(pressed, NSMakePoint(pressed->bounds().size.width / 2, pressed->bounds().size.height / 2));
            } else {
                a->endSheet();
            }
            // Codes arrive later on the main queue, so each close is drained before the next.
            drain();
        }
        // Only the first alert has a completion, so one code is expected; the second alert's
        // outcome shows in ran instead.
        EXPECT_EQ(std::vector<NSModalResponse>{c.code}, codes);
        EXPECT_EQ(c.ran, ran);
        EXPECT_TRUE(main->sheets().empty());
    }
}

TEST_F(AlertSheet, BeforeTenSixteenTheContentHasRoundCornersAndNoCloseButton) {
    struct Case {
        NSOperatingSystemVersion version;
        bool displayCloseButton;
        bool cornerView;
        bool closeButton;
    };
    // 10.15.7 gets a corner view of radius 10 and no close button even though it is wanted;
    // 10.16.0 gets the button; 12.1 with the button turned off gets neither.
    for (const Case& c : {Case{{10, 15, 7}, true, true, false}, Case{{10, 16, 0}, true, false, true},
                          Case{{12, 1, 0}, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.version.majorVersion) + "." + std::to_string(c.version.minorVersion));
        setSystemVersion(c.version);
        NBAlert::setting()->setDisplayCloseButton(c.displayCloseButton);
        Ref<NBAlert> alert = NBAlert::alertWithTitle("T", "I");
        NSView* content = alert->window()->contentView();
        EXPECT_EQ(c.cornerView, content->isKindOfClass(NBConerView::staticClass()));
        if (c.cornerView) {
            EXPECT_EQ(10, static_cast<NBConerView*>(content)->cornerRadius());
        }
        alert->beginSheet();
        // The check is made after beginSheet, once the sheet is shown.
        Ref<NBCloseButton> close = NBCloseButtonHost::closeButton(content);
        EXPECT_EQ(c.closeButton, static_cast<bool>(close));
        if (close) {
            EXPECT_EQ(alert->window(), close->target().get());
            EXPECT_EQ(sel_registerName("_close:"), close->action());
        }
        // Every branch keeps a borderless window that can still become key.
        EXPECT_EQ(NSWindowStyleMaskBorderless, alert->window()->styleMask());
        EXPECT_TRUE(alert->window()->canBecomeKeyWindow());
        alert->endSheet();
        drain();
    }
}

namespace {

// Gives a fixed 300×120 view, whose size the sheet's content takes.
class PlainController : public NSViewController {
    OBJC_CLASS_NAMED(PlainController, NSViewController, "AlertSheetTest.PlainController")
public:
    OBJC_OVERRIDE(void, loadView)
};
void PlainController::loadViewImpl() { setView(make<NSView>(NSMakeRect(0, 0, 300, 120)).get()); }

// Registered under its own name, so a check by class treats it as distinct from PlainController.
class OtherController : public PlainController {
    OBJC_CLASS_NAMED(OtherController, PlainController, "AlertSheetTest.OtherController")
};

}  // namespace

OBJC_CLASS_IMPLEMENTATION(PlainController);
OBJC_CLASS_IMPLEMENTATION(OtherController);

TEST_F(AlertSheet, AControllerClassShowsOnceAndEndsItsOwnSheet) {
    NBAlert::setting()->setDisplayCloseButton(false);
    std::vector<NSModalResponse> codes;
    auto first = make<PlainController>();
    NBAlertPresenting::beginSheetWithCompletion(first, [&](NSModalResponse code) { codes.push_back(code); });
    ASSERT_EQ(1u, main->sheets().size());
    EXPECT_EQ(NSMakeSize(300, 120), main->attachedSheet()->contentView()->frame().size) << "the view's size";

    auto again = make<PlainController>();
    // Same class as the shown controller, so nothing is shown and this completion never runs: the
    // final check finds only 7.
    make<NBAlert>()->beginSheetViewController(again, [&](NSModalResponse code) { codes.push_back(code + 1); });
    EXPECT_EQ(1u, main->sheets().size()) << "a second sheet of the same class is not stacked";
    auto other = make<OtherController>();
    // Passing no completion means ending this sheet later delivers no code.
    make<NBAlert>()->beginSheetViewController(other);
    EXPECT_EQ(other.get(), NBAlert::existedWindow()->contentViewController()) << "a subclass is another class";
    EXPECT_EQ(main->attachedSheet(), NBAlert::existedWindow()->sheetParent().get()) << "over the first sheet";
    auto onTheSheet = make<OtherController>();
    // The lookup on the first sheet finds other already there, so onTheSheet is not shown.
    make<NBAlert>()->beginSheetViewController(onTheSheet, main->attachedSheet(), nullptr);
    EXPECT_EQ(other.get(), NBAlert::existedWindow()->contentViewController())
        << "the window given is where a controller of the class is looked for";

    // Ending other with 5 reaches no completion; ending first with 7 reaches the one given at the
    // start.
    NBAlertPresenting::endSheetWithCode(other, 5);
    NBAlertPresenting::endSheetWithCode(first, 7);
    NBAlertPresenting::endSheet(again);  // never shown: nothing
    drain();
    EXPECT_EQ(std::vector<NSModalResponse>{7}, codes);
    EXPECT_TRUE(main->sheets().empty());
}

TEST_F(AlertSheet, MainAndExistedWindowsAndEndingByTitle) {
    // With no sheet shown, existedWindow falls back to the main window itself.
    EXPECT_EQ(main.get(), NBAlert::mainWindow());
    EXPECT_EQ(main.get(), NBAlert::existedWindow());
    Ref<NBAlert> lower = NBAlert::alertWithTitle("", "lower");
    std::vector<NSModalResponse> codes;
    lower->beginSheetWithCompletion([&](NSModalResponse code) { codes.push_back(code); });
    Ref<NBAlert> upper = NBAlert::alertWithTitle("", "upper");
    upper->beginSheet();
    EXPECT_EQ(upper->window(), NBAlert::existedWindow()) << "the deepest sheet";
    EXPECT_EQ(lower->window(), upper->window()->sheetParent().get());
    EXPECT_EQ(main.get(), NBAlert::mainWindow());

    std::vector<NSModalResponse> upperCodes;
    Ref<NBAlert> top = NBAlert::alertWithTitle("", "top");
    top->window()->setTitle("top");
    top->beginSheetWithCompletion([&](NSModalResponse code) { upperCodes.push_back(code); });
    // Neither an unknown title nor an empty one matches any sheet, so nothing ends.
    NBAlert::endAlertByWindowTitle("nobody");
    NBAlert::endAlertByWindowTitle("");
    drain();
    EXPECT_EQ(top->window(), NBAlert::existedWindow()) << "no sheet has that title";
    NBAlert::endAlertByWindowTitle("top");
    drain();
    EXPECT_EQ(std::vector<NSModalResponse>{-1000}, upperCodes) << "found down the chain";
    EXPECT_EQ(upper->window(), NBAlert::existedWindow());
    // Ends the sheet attached directly to the main window (lower) with code 3; afterwards the main
    // window has no sheets left.
    NBAlert::endAttachedAlertWithCode(3);
    drain();
    EXPECT_EQ(std::vector<NSModalResponse>{3}, codes) << "the sheet attached to the main window";
    EXPECT_TRUE(main->sheets().empty());
    NBAlert::endAttachedAlert();  // no sheet: nothing
    make<NBKeyWindow>()->_confirm(nullptr);  // not a sheet: nothing
}
