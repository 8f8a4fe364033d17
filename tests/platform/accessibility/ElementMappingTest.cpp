/*
 * Checks how views and windows map to ATK roles, labels, states, children and actions, reading
 * them straight from the accessibility helpers. Each table case builds a view with the small
 * factories, shows it in the fixture's window, checks it, and removes it again so the next case
 * starts from an empty window. The other tests build view trees, sheets, titled windows or
 * target-action buttons and check reading order, alert naming, title bar labels, pressing and
 * focus.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/accessibility/AtkRoleMapping.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSImageView.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSView+Accessibility.h"
#include "platform/ui/NSWindow+Accessibility.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Ignores order and only asks whether the state appears among the element's states.
bool hasState(NSObject* element, AtkStateType state) {
    const std::vector<AtkStateType> states = atkStatesOfElement(element);
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Keeps the elements' order, so tests can compare reading order directly.
std::vector<std::string> labelsOf(const std::vector<Ref<NSObject>>& elements) {
    std::vector<std::string> labels;
    for (const Ref<NSObject>& element : elements) labels.push_back(NSAccessibilityLabelOf(element).UTF8String());
    return labels;
}

Ref<NSButton> button(const char* title, bool enabled) {
    auto made = make<NSButton>(NSMakeRect(10, 10, 100, 30));
    made->setTitle(title);
    made->setEnabled(enabled);
    return made;
}

Ref<NSTextField> text(const char* value) {
    auto made = make<NSTextField>(NSMakeRect(10, 50, 200, 20));
    made->setStringValue(value);
    return made;
}

Ref<NSImageView> picture(const char* label) {
    auto made = make<NSImageView>(NSMakeRect(120, 10, 50, 50));
    // An empty label sets none, leaving the picture decorative, with no role and no label.
    if (*label) ViewAccessibility::setAccessibilityLabel(made, label);
    return made;
}

// Every state in present must be reported and none in absent; empty lists check nothing.
struct ViewCase {
    const char* name;
    std::function<Ref<NSView>()> make;
    AtkRole role;
    const char* label;
    std::vector<AtkStateType> present;
    std::vector<AtkStateType> absent;
};

// The views are read directly; the headless windows start no bridge.
using AccessibilityMappingTest = ControlWindowTest;

TEST_F(AccessibilityMappingTest, EachKindOfViewHasItsRoleLabelAndStates) {
    // A disabled button stays focusable but loses enabled and sensitive, while empty text, an
    // unlabelled picture and a plain view all map to the unknown role with no label.
    const std::vector<ViewCase> cases = {
        {"enabled button", [] { return Ref<NSView>(button("Install Now", true)); }, ATK_ROLE_PUSH_BUTTON, "Install Now",
         {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_FOCUSABLE, ATK_STATE_SHOWING}, {}},
        {"disabled button", [] { return Ref<NSView>(button("Retry", false)); }, ATK_ROLE_PUSH_BUTTON, "Retry",
         {ATK_STATE_FOCUSABLE}, {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE}},
        {"text", [] { return Ref<NSView>(text("Downloading")); }, ATK_ROLE_LABEL, "Downloading", {ATK_STATE_ENABLED},
         {ATK_STATE_FOCUSABLE, ATK_STATE_CHECKED}},
        {"empty text", [] { return Ref<NSView>(text("")); }, ATK_ROLE_UNKNOWN, "", {}, {}},
        {"described picture", [] { return Ref<NSView>(picture("Smart cut-out")); }, ATK_ROLE_IMAGE, "Smart cut-out", {},
         {ATK_STATE_FOCUSABLE}},
        {"decorative picture", [] { return Ref<NSView>(picture("")); }, ATK_ROLE_UNKNOWN, "", {}, {}},
        {"plain view", [] { return make<NSView>(NSMakeRect(0, 0, 10, 10)); }, ATK_ROLE_UNKNOWN, "", {}, {}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<NSView> view = c.make();
        // Shown in the window so that states such as showing can apply.
        show(view);
        EXPECT_EQ(atkRoleOfAccessibilityRole(NSAccessibilityRoleOf(view)), c.role);
        EXPECT_EQ(NSAccessibilityLabelOf(view).UTF8String(), std::string(c.label));
        for (AtkStateType state : c.present) EXPECT_TRUE(hasState(view, state)) << atk_state_type_get_name(state);
        for (AtkStateType state : c.absent) EXPECT_FALSE(hasState(view, state)) << atk_state_type_get_name(state);
        // Detaches the view so the window holds nothing when the next case starts.
        view->removeFromSuperview();
    }
}

TEST_F(AccessibilityMappingTest, DecorativeViewsGiveWayToTheirExposedSubviewsInReadingOrderAndHiddenOnesAreLeftOut) {
    // In a plain group: "Below" at the bottom, added first, and "Left" at the top; outside the
    // group, "Right" on the top row, a little lower than "Left".
    auto group = make<NSView>(NSMakeRect(0, 0, 120, 120));
    Ref<NSTextField> below = text("Below");
    below->setFrame(NSMakeRect(10, 10, 100, 20));
    Ref<NSButton> hidden = button("Hidden", true);
    hidden->setHidden(true);
    Ref<NSButton> left = button("Left", true);
    left->setFrame(NSMakeRect(10, 80, 100, 30));
    group->addSubview(below);
    group->addSubview(hidden);
    group->addSubview(left);
    show(group);
    Ref<NSTextField> right = text("Right");
    right->setFrame(NSMakeRect(130, 82, 100, 20));
    show(right);
    // The plain group adds no element of its own, so its children stand in its place and the
    // hidden button is left out. Left comes first and Right second: Right's top at 102 is still
    // counted on Left's row, whose top is at 110. Below, added first, comes last.
    EXPECT_EQ(labelsOf(NSAccessibilityChildrenOf(window)), (std::vector<std::string>{"Left", "Right", "Below"}));
}

TEST_F(AccessibilityMappingTest, AWindowIsAFrameNamedByItsTitleAndAnUntitledSheetAnAlertNamedByItsMessage) {
    window->setTitle("Installer");
    EXPECT_EQ(atkRoleOfAccessibilityRole(NSAccessibilityRoleOf(window)), ATK_ROLE_FRAME);
    EXPECT_EQ(NSAccessibilityLabelOf(window).UTF8String(), std::string("Installer"));

    // The borderless sheet has no title, so it takes its name from its text rather than from its
    // button.
    auto sheet = make<NSWindow>(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
    sheet->contentView()->addSubview(button("Cancel", true));
    sheet->contentView()->addSubview(text("Please agree to the terms first."));
    window->beginSheet(sheet, nullptr);
    EXPECT_EQ(atkRoleOfAccessibilityRole(NSAccessibilityRoleOf(sheet)), ATK_ROLE_ALERT);
    EXPECT_EQ(NSAccessibilityLabelOf(sheet).UTF8String(), std::string("Please agree to the terms first."));
    // Attached with beginSheet, the sheet reports itself as modal.
    EXPECT_TRUE(hasState(sheet, ATK_STATE_MODAL));
    // Ends the sheet so the window is left without one.
    window->endSheet(sheet);
}

TEST_F(AccessibilityMappingTest, TitleBarButtonsAreNamedByWhatTheyDo) {
    auto titled = make<NSWindow>(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                                                     NSWindowStyleMaskMiniaturizable,
                                 NSBackingStoreBuffered, false);
    // The closable and miniaturizable masks give the window the two title bar buttons checked
    // here, labelled by what they do.
    const std::vector<std::string> labels = labelsOf(NSAccessibilityChildrenOf(titled));
    for (const char* expected : {"Close", "Minimize"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), expected), labels.end()) << expected;
    }
}

TEST_F(AccessibilityMappingTest, PressClicksAnEnabledButtonOnlyAndTheFocusedOneIsFocused) {
    auto recorder = make<ActionRecorder>();
    Ref<NSButton> enabled = button("Go", true);
    Ref<NSButton> disabled = button("Stop", false);
    // Both buttons send the same action to the same recorder, so the recorder shows which one
    // fired.
    for (NSButton* b : {enabled.get(), disabled.get()}) {
        b->setTarget(recorder);
        b->setAction(sel_registerName("clicked:"));
        show(b);
    }
    EXPECT_EQ(NSAccessibilityActionNameOf(enabled).UTF8String(), std::string("press"));
    EXPECT_TRUE(NSAccessibilityPerformAction(enabled));
    // A disabled button refuses the action and sends nothing, so the recorder holds exactly one
    // sender, the enabled button.
    EXPECT_FALSE(NSAccessibilityPerformAction(disabled));
    ASSERT_EQ(recorder->senders.size(), 1u);
    EXPECT_EQ(recorder->senders[0].get(), enabled.get());

    // The focused state follows the window's first responder.
    window->makeFirstResponder(enabled);
    EXPECT_TRUE(hasState(enabled, ATK_STATE_FOCUSED));
    EXPECT_FALSE(hasState(disabled, ATK_STATE_FOCUSED));
}

}  // namespace
