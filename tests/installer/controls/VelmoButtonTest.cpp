// The state-image button: which image each status shows, how an image set from outside becomes
// the normal one, and the looks around a click (released outside, disabled by its own action).

#include <gtest/gtest.h>

#include <string>

#include "installer/controls/VelmoButton.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Six distinct solid 8 × 8 images let each status be identified by image identity.
class VelmoButtons : public ControlWindowTest {
protected:
    // A 100 × 40 button at (20, 40) with a normal image from its "interface file", which shows
    // images (an image position other than none).
    Ref<VelmoButton> makeButton(bool withImage = true) {
        auto button = make<VelmoButton>();
        // The image and NSImageOnly are set before initWithFrame, standing in for values from the
        // interface file; init then takes that image as the normal image.
        if (withImage) {
            button->setImage(normal.get());
            button->setImagePosition(NSImageOnly);
        }
        button->initWithFrame(NSMakeRect(20, 40, 100, 40));
        return button;
    }
    // Sets the five status images; with the normal image that makes six.
    void setAllImages(VelmoButton* button) {
        button->setHoverdImage(hover);
        button->setCheckedImage(checked);
        button->setCheckedHoverImage(checkedHover);
        button->setMousedownImage(pressed);
        button->setDisableImage(disabled);
    }
    Ref<NSImage> normal = solidImage(NSMakeSize(8, 8), 1, 0, 0), hover = solidImage(NSMakeSize(8, 8), 0, 1, 0),
                 checked = solidImage(NSMakeSize(8, 8), 0, 0, 1), checkedHover = solidImage(NSMakeSize(8, 8), 1, 1, 0),
                 pressed = solidImage(NSMakeSize(8, 8), 0, 1, 1), disabled = solidImage(NSMakeSize(8, 8), 1, 0, 1);
};

}  // namespace

TEST_F(VelmoButtons, SetUpTakesTheFilesImageAsNormalAndStylesTheButton) {
    Ref<VelmoButton> button = makeButton();
    EXPECT_EQ(normal, button->normalImage());
    EXPECT_FALSE(button->isBordered());
    ASSERT_TRUE(button->trackingArea());
    EXPECT_EQ(129u, button->trackingArea()->options());
    ASSERT_TRUE(button->layer());
    // The layer corner radius is 5, as on the styled buttons.
    EXPECT_EQ(5, button->layer()->cornerRadius());
}

// Every status on a button holding all six images (or only some), checked or not.
TEST_F(VelmoButtons, EachStatusShowsItsImage) {
    enum class Op { normal, hover, mouseDown, disable };
    struct Case {
        const char* name;
        Op op;
        bool checkedState;
        bool allImages;
        const char* shown;  // which image is shown after the operation
    };
    // "unchanged" means the status call leaves the marker in place. Examples: hover while checked
    // without a checked-hover image keeps the marker, but hover unchecked without a hover image
    // shows normal. Pressing shows checked-hover even on an unchecked button.
    const Case cases[] = {
        {"normal", Op::normal, false, true, "normal"},
        {"normalChecked", Op::normal, true, true, "checked"},
        {"normalCheckedWithoutCheckedImage", Op::normal, true, false, "normal"},
        {"hover", Op::hover, false, true, "hover"},
        {"hoverWithoutHoverImage", Op::hover, false, false, "normal"},
        {"hoverChecked", Op::hover, true, true, "checkedHover"},
        {"hoverCheckedWithoutCheckedHover", Op::hover, true, false, "unchanged"},
        {"mouseDownPrefersCheckedHover", Op::mouseDown, false, true, "checkedHover"},
        {"mouseDownWithoutPressedImages", Op::mouseDown, false, false, "unchanged"},
        {"disable", Op::disable, false, true, "disabled"},
        {"disableWithoutImage", Op::disable, false, false, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<VelmoButton> button = makeButton();
        if (c.allImages) setAllImages(button);
        button->setIsChecked(c.checkedState);
        Ref<NSImage> marker = solidImage(NSMakeSize(8, 8), 0.5, 0.5, 0.5);
        // The marker goes in through setImageByInner(true), so it is only displayed and does not
        // become the normal image; cases expecting "unchanged" find it still shown.
        button->setSetImageByInner(true);
        button->setImage(marker);
        switch (c.op) {
            case Op::normal: button->normalStatus(); break;
            case Op::hover: button->hoverStatus(); break;
            case Op::mouseDown: button->mouseDownStatus(); break;
            case Op::disable: button->disableStatus(); break;
        }
        const std::string shown = c.shown;
        Ref<NSImage> expected = shown == "normal"         ? normal
                                : shown == "checked"      ? checked
                                : shown == "hover"        ? hover
                                : shown == "checkedHover" ? checkedHover
                                : shown == "disabled"     ? disabled
                                                          : marker;
        EXPECT_EQ(expected, button->image());
        EXPECT_EQ(normal, button->normalImage()) << "a status image never becomes the normal image";
        // A pressed status also sets the alternate image to the image it shows.
        if (c.op == Op::mouseDown && shown != "unchanged") {
            EXPECT_EQ(expected, button->alternateImage());
        }
    }
}

TEST_F(VelmoButtons, WithoutImagesAndPositionNoneTheImageNeverChanges) {
    Ref<VelmoButton> button = makeButton(false);
    setAllImages(button);
    // With no file image and position NSNoImage, every status call leaves the image null, even
    // with all status images set.
    button->setImagePosition(NSNoImage);
    // Only normal, hover and pressed are walked through; disableStatus is left out.
    for (auto op : {&VelmoButton::normalStatus, &VelmoButton::hoverStatus, &VelmoButton::mouseDownStatus}) {
        (button.get()->*op)();
        EXPECT_FALSE(button->image());
    }
}

TEST_F(VelmoButtons, AnImageSetFromOutsideWhileHoveredIsTheNewNormal) {
    Ref<VelmoButton> button = makeButton();
    setAllImages(button);
    show(button);
    // (60, 60) lies inside the button (20–120 × 40–80), so the pointer enters and the hover image
    // shows.
    events.mouseMoved(window, NSMakePoint(60, 60));
    drain();
    ASSERT_TRUE(button->isMouseIn());
    EXPECT_EQ(hover, button->image());

    Ref<NSImage> fresh = solidImage(NSMakeSize(8, 8), 0.2, 0.2, 0.2);
    // An outside setImage, with setImageByInner off, replaces the normal image and shows it at
    // once, even while hovered.
    button->setImage(fresh);
    EXPECT_EQ(fresh, button->image()) << "shows at once";
    EXPECT_EQ(fresh, button->normalImage());
    button->setHoverdImage(checked);
    EXPECT_EQ(fresh, button->image()) << "setting an image property refreshes nothing";

    // (200, 10) is outside the button, so the pointer leaves.
    events.mouseMoved(window, NSMakePoint(200, 10));
    drain();
    EXPECT_EQ(fresh, button->image()) << "leaving shows the new normal image";
    events.mouseMoved(window, NSMakePoint(60, 60));
    drain();
    EXPECT_EQ(checked, button->image()) << "the hover image set meanwhile";
}

TEST_F(VelmoButtons, AfterAClickTheLookFollowsWhereTheMouseWentDown) {
    Ref<VelmoButton> button = makeButton();
    setAllImages(button);
    auto recorder = make<ActionRecorder>();
    button->setTarget(recorder.get());
    button->setAction(sel_registerName("clicked:"));
    show(button);
    Ref<NSImage> during;
    recorder->during = [&] { during = button->image(); };

    // Pressed inside, released outside: no action, and the hover look although the pointer left.
    gesture(NSMakePoint(60, 60), {NSMakePoint(200, 100)}, NSMakePoint(200, 100));
    EXPECT_TRUE(recorder->senders.empty());
    EXPECT_TRUE(button->isMouseIn());
    EXPECT_EQ(hover, button->image());

    // A full click inside sends one action. While it runs the pressed image is checked-hover, and
    // afterwards the hover look returns because the pointer is still inside.
    click(NSMakePoint(60, 60));
    EXPECT_EQ(1u, recorder->senders.size());
    EXPECT_EQ(checkedHover, during) << "the pressed image while the action runs";
    EXPECT_EQ(hover, button->image());
}

TEST_F(VelmoButtons, AButtonItsActionDisablesKeepsTheDisabledLook) {
    Ref<VelmoButton> button = makeButton();
    setAllImages(button);
    auto recorder = make<ActionRecorder>();
    // The action disables the button while it runs, so the look after the click comes from the
    // disabled state, not from hover.
    recorder->during = [&] { button->setEnabled(false); };
    button->setTarget(recorder.get());
    button->setAction(sel_registerName("clicked:"));
    show(button);
    click(NSMakePoint(60, 60));
    EXPECT_EQ(disabled, button->image());

    // Entering or leaving while disabled changes the flag only; enabling shows the normal look
    // even with the pointer inside.
    events.mouseMoved(window, NSMakePoint(200, 10));
    drain();
    EXPECT_FALSE(button->isMouseIn());
    events.mouseMoved(window, NSMakePoint(60, 60));
    drain();
    EXPECT_TRUE(button->isMouseIn());
    EXPECT_EQ(disabled, button->image());
    // Enabling shows the normal image even though the pointer is inside; hover comes back only on
    // the next entry.
    button->setEnabled(true);
    EXPECT_EQ(normal, button->image());
}
