/*
 * Drives a shown link label through synthetic pointer moves, presses, releases, key events and
 * text changes. After each step it checks each link's state, the colour at the link's first
 * character, the current cursor and the senders the recording target received. The fixture builds
 * one label over "See terms or policy" with two links: blue when normal and green when hovered,
 * with red set as a touched colour for terms only. It then sets the I-beam cursor and parks the
 * pointer outside, so each test starts with no link hovered. A derived fixture captures standard
 * output to check the label's static log switch, and turns the switch off again in teardown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/NSNumber.h"
#include "platform/system/NSWorkspace.h"
#include "platform/ui/NSCursor.h"
#include "tests/ZRKit/LinkLabelTesting.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace {

using namespace system_testing;

// "See terms or policy": two links.
constexpr NSRange kTerms{4, 5};
// Index 13 is the first letter after "See terms or "; both ranges count UTF-16 units, which equal
// characters in this ASCII text.
constexpr NSRange kPolicy{13, 6};
const char* const kText = "See terms or policy";

class LinkEventTest : public LinkLabelTest {
protected:
    // Each styling call names its link by range, so these calls make exactly two links, in the
    // order their ranges first appear: terms is links()[0] and policy is links()[1], the order
    // stateOf relies on.
    void SetUp() override {
        LinkLabelTest::SetUp();
        label = makeLabel(kText);
        // The target receives the action messages of any selector a test adds later.
        label->setTarget(target);
        label->addNormalTextColor(blue, kTerms);
        label->addHoveredTextColor(green, kTerms);
        // Only terms gets a touched colour, so only the press test on terms can see red.
        label->addTouchedTextColor(red, kTerms);
        label->addNormalTextColor(blue, kPolicy);
        label->addHoveredTextColor(green, kPolicy);
        show(label);
        // A known starting cursor lets the cursor tests tell a change from the I-beam, and the
        // move outside leaves every link in its normal state.
        NSCursor::IBeamCursor()->set();
        move(outside());
    }
    // A window point off the label; the log test shows that a release here finds touch index -1.
    NSPoint outside() { return NSMakePoint(230, 110); }
    // Indexes links() in creation order: 0 is terms, 1 is policy.
    NSInteger stateOf(std::size_t link) { return label->links()[link]->linkState(); }

    Ref<CountingLinkLabel> label;
    // Collects the sender of each action it receives, so an empty senders list means no selector
    // was sent.
    Ref<ActionRecorder> target = make<ActionRecorder>();
    // Three distinct pure colours, so the colour at a link tells normal, hovered and touched
    // apart.
    Ref<NSColor> blue = NSColor::colorWithRed(0, 0, 1, 1);
    Ref<NSColor> green = NSColor::colorWithRed(0, 1, 0, 1);
    Ref<NSColor> red = NSColor::colorWithRed(1, 0, 0, 1);
};

TEST_F(LinkEventTest, TheLabelTracksTheMouseOnceAskedToUpdateItsAreas) {
    // Setup added links and showed the label, which is when a tracking area must exist. Its owner
    // must be the label, so the label is the one that receives the pointer events.
    Ref<NSTrackingArea> area = label->mouseTrackingArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->options(), 0x283u);
    EXPECT_EQ(area->owner(), label);
}

TEST_F(LinkEventTest, MovingBetweenLinksRestylesBothInOneUpdateAndNothingWithinALink) {
    // Index 5 is inside terms.
    move(pointAt(label, kTerms.location + 1));
    EXPECT_EQ(stateOf(0), ZRLinkStateHovered);
    EXPECT_EQ(colourAt(label, kTerms.location), green);
    // The store count is read after the first hover, so only later restyles are counted.
    const int stores = label->stores;
    move(pointAt(label, kTerms.location + 3));
    EXPECT_EQ(label->stores, stores) << "moving within the hovered link restyles nothing";

    // Index 15 is inside policy, so one move takes terms out of hover and policy into it.
    move(pointAt(label, kPolicy.location + 2));
    EXPECT_EQ(label->stores, stores + 1) << "one update";
    EXPECT_EQ(stateOf(0), ZRLinkStateNormal);
    EXPECT_EQ(stateOf(1), ZRLinkStateHovered);
    EXPECT_EQ(colourAt(label, kTerms.location), blue);
    EXPECT_EQ(colourAt(label, kPolicy.location), green);
    EXPECT_EQ(label->hover_link(), label->links()[1]);

    move(outside());
    EXPECT_EQ(stateOf(1), ZRLinkStateNormal);
    EXPECT_EQ(colourAt(label, kPolicy.location), blue);
    EXPECT_FALSE(label->abnormal());
}

TEST_F(LinkEventTest, ActionLinksShowThePointingHandAndLeavingRestoresTheCursorBefore) {
    // Only policy gets a URL, which makes it the only action link; terms has colours but no URL or
    // selector.
    label->addUrl(NSURL::URLWithString("https://example.com/policy"), kPolicy);
    move(pointAt(label, kTerms.location));
    EXPECT_EQ(stateOf(0), ZRLinkStateHovered) << "a link without URL or selector is restyled";
    EXPECT_EQ(NSCursor::currentCursor(), NSCursor::IBeamCursor()) << "but leaves the cursor";
    move(pointAt(label, kPolicy.location));
    EXPECT_EQ(NSCursor::currentCursor(), NSCursor::pointingHandCursor());
    move(pointAt(label, 1));  // text outside every link
    EXPECT_EQ(NSCursor::currentCursor(), NSCursor::IBeamCursor());
    EXPECT_FALSE(label->normalCursor());
}

TEST_F(LinkEventTest, PressOnOneLinkAndReleaseOnAnotherDoesNothingButClearThePress) {
    // Both links get the same selector, so a release over policy would be a click on its own;
    // nothing may be sent here only because the press began on terms.
    label->addSelector(sel_registerName("clicked:"), kTerms);
    label->addSelector(sel_registerName("clicked:"), kPolicy);
    move(pointAt(label, kTerms.location));
    // The move first puts terms in hover, and the press takes it from hovered to touched, shown in
    // red.
    press(pointAt(label, kTerms.location));
    EXPECT_EQ(stateOf(0), ZRLinkStateTouched);
    EXPECT_EQ(colourAt(label, kTerms.location), red);
    EXPECT_EQ(label->mousedown_link(), label->links()[0]);
    release(pointAt(label, kPolicy.location));
    EXPECT_TRUE(target->senders.empty());
    EXPECT_FALSE(label->mousedown_link());
    EXPECT_EQ(colourAt(label, kTerms.location), red) << "the touched look stays until the pointer moves";
    // The next move, onto policy, restyles terms back to its normal blue.
    move(pointAt(label, kPolicy.location + 1));
    EXPECT_EQ(colourAt(label, kTerms.location), blue);
}

// Press at index 6 and release at index 8 are different characters of the same link, which still
// counts as one click. The pointer is still over terms afterwards, so the link returns to hovered,
// not normal.
TEST_F(LinkEventTest, AClickSendsTheSelectorToTheTargetAndHoversTheLinkAgain) {
    label->addSelector(sel_registerName("clicked:"), kTerms);
    move(pointAt(label, kTerms.location));
    press(pointAt(label, kTerms.location + 2));
    release(pointAt(label, kTerms.location + 4));
    ASSERT_EQ(target->senders.size(), 1u);
    EXPECT_EQ(target->senders[0], label);
    EXPECT_EQ(stateOf(0), ZRLinkStateHovered);
    EXPECT_EQ(colourAt(label, kTerms.location), green);
}

// The label takes the keyboard focus when it has links; Space follows the first, as a click.
TEST_F(LinkEventTest, TheKeyboardFocusesTheLabelAndSpaceFollowsItsFirstLink) {
    label->addSelector(sel_registerName("clicked:"), kTerms);
    EXPECT_TRUE(label->canBecomeKeyView());
    window->selectNextKeyView(nullptr);
    ASSERT_EQ(label.get(), window->firstResponder().get());
    // The test's window is borderless, so never key: the key goes to it directly.
    window->sendEvent(NSEvent::keyEvent(NSEventTypeKeyDown, CGPointZero, 0, 0, window, " ", " ", 49));
    ASSERT_EQ(target->senders.size(), 1u);
    EXPECT_EQ(target->senders[0], label);

    // clearLinks removes every link, after which the label stops accepting the focus.
    label->clearLinks();
    EXPECT_FALSE(label->canBecomeKeyView()) << "a label without links is only text";
}

// A link's shape covers its own text on each of its lines: the characters at its inner edges
// are its first and last.
TEST_F(LinkEventTest, ALinksShapeCoversItsTextOnly) {
    Ref<NSBezierPath> shape = label->shapeOfLink(label->links()[1]);
    const NSRect box = shape->bounds();
    // Probes 4 points in from each side of the shape's box at mid height, converted from label to
    // window coordinates. The indexes found there must be policy's first character (13) and its
    // last (18).
    const NSPoint left = label->convertPointToView({CGRectGetMinX(box) + 4, CGRectGetMidY(box)}, nullptr);
    const NSPoint right = label->convertPointToView({CGRectGetMaxX(box) - 4, CGRectGetMidY(box)}, nullptr);
    EXPECT_EQ(static_cast<NSInteger>(kPolicy.location), indexAt(label, left));
    EXPECT_EQ(static_cast<NSInteger>(NSMaxRange(kPolicy) - 1), indexAt(label, right));

    // At 60 points wide the text wraps. A link over the whole text (range 0 to 19) is a new range,
    // so it is the last link, and its shape must be more than one and a half times the height of
    // the one-line box.
    label->setFrameSize(NSMakeSize(60, 40));
    label->addNormalTextColor(blue, NSMakeRange(0, NSString(kText).length()));
    const NSRect wrapped = label->shapeOfLink(label->links().back())->bounds();
    EXPECT_GT(wrapped.size.height, box.size.height * 1.5) << "a link over wrapped lines covers each of them";
}

// The opener script appends its first argument and a newline to the record file. The -OpenCommand
// default points URL opening at this script, so the record lists each URL that was opened.
TEST_F(LinkEventTest, ASelectorWinsOverAURLAndAURLAloneIsOpened) {
    TemporaryDirectory folder;
    const std::string record = folder / "opened";
    const std::string opener = folder / "opener";
    writeExecutable(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + record + "\"\n");
    ScopedUserDefaults defaults(folder, {"-OpenCommand", NSString(opener)});

    // Terms has both a URL and a selector, while policy has a URL only.
    label->addUrl(NSURL::URLWithString("https://example.com/terms"), kTerms);
    label->addSelector(sel_registerName("clicked:"), kTerms);
    label->addUrl(NSURL::URLWithString("https://example.com/policy"), kPolicy);
    click(pointAt(label, kTerms.location));
    // Clicking terms sent the selector once; the record checked at the end shows that its URL was
    // not also opened.
    EXPECT_EQ(target->senders.size(), 1u);
    click(pointAt(label, kPolicy.location));
    // The opener makes the file before it writes the line: wait for the whole line.
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(record) && readText(record).ends_with('\n'); }))
        << "the policy URL was never opened";
    EXPECT_EQ(readText(record), "https://example.com/policy\n") << "the terms link sent its selector only";
}

TEST_F(LinkEventTest, NewTextPutsEveryLinkBackToNormal) {
    move(pointAt(label, kTerms.location));
    ASSERT_EQ(stateOf(0), ZRLinkStateHovered);
    // "Our " is as long as "See ", so the old ranges still fall on "terms" and "policy" in the new
    // text.
    label->setStringValue("Our terms or policy");
    EXPECT_EQ(stateOf(0), ZRLinkStateNormal);
    EXPECT_EQ(label->stringValue(), NSString("Our terms or policy"));
    EXPECT_EQ(colourAt(label, kTerms.location), blue);
    EXPECT_EQ(colourAt(label, kPolicy.location), blue);
    // Index 0 lies outside both links and shows the label's own text colour.
    EXPECT_EQ(colourAt(label, 0), label->textColor());
}

// Uses the base fixture, so this label has no links. A move, a click and a move away must store no
// text, keep the I-beam and leave it without a tracking area.
TEST_F(LinkLabelTest, ALabelWithoutLinksLeavesTextAndCursorAlone) {
    auto label = makeLabel(kText);
    show(label);
    NSCursor::IBeamCursor()->set();
    Ref<NSAttributedString> before = label->attributedStringValue();
    const int stores = label->stores;
    move(pointAt(label, 5));
    click(pointAt(label, 5));
    // The same window point as outside() in the link fixtures.
    move(NSMakePoint(230, 110));
    EXPECT_EQ(label->stores, stores);
    EXPECT_TRUE(label->attributedStringValue()->isEqualToAttributedString(before));
    EXPECT_EQ(NSCursor::currentCursor(), NSCursor::IBeamCursor());
    EXPECT_FALSE(label->mouseTrackingArea());
}

class LinkLogTest : public LinkEventTest {
protected:
    // The switch is static on ZRLinkLabel, so it is turned off before the base teardown, or it
    // would stay on for every later test.
    void TearDown() override {
        ZRLinkLabel::setOpenLog(false);
        LinkEventTest::TearDown();
    }
    // Returns only what press and release print, so output from earlier moves never reaches the
    // comparison.
    std::string clickLogged(NSPoint down, NSPoint up) {
        testing::internal::CaptureStdout();
        press(down);
        release(up);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(LinkLogTest, MouseUpIsLoggedWhileTheSwitchIsOn) {
    label->addSelector(sel_registerName("clicked:"), kTerms);
    EXPECT_FALSE(ZRLinkLabel::openLog());
    // With the switch off, a full click prints nothing.
    EXPECT_EQ(clickLogged(pointAt(label, kTerms.location), pointAt(label, kTerms.location)), "");

    ZRLinkLabel::setOpenLog(true);
    EXPECT_TRUE(ZRLinkLabel::openLog());
    // Press at 4, release at 5: the log gives index 5 and its character "e" from "terms", then
    // shows that the pressed link contains the release index and has a selector.
    EXPECT_EQ(clickLogged(pointAt(label, kTerms.location), pointAt(label, kTerms.location + 1)),
              "[ZRKit-ZRLinkLabel] mouse up\n"
              "[ZRKit-ZRLinkLabel] touchIndex:5\n"
              "[ZRKit-ZRLinkLabel] clickedString:e\n"
              "[ZRKit-ZRLinkLabel] mousedown_link.range contained\n"
              "[ZRKit-ZRLinkLabel] mousedown_link.range has selector\n");
    // A release off the label finds index -1, the value of kCFNotFound, and the log stops after
    // reporting it.
    EXPECT_EQ(clickLogged(pointAt(label, kTerms.location), outside()),
              "[ZRKit-ZRLinkLabel] mouse up\n"
              "[ZRKit-ZRLinkLabel] touchIndex:-1\n"
              "[ZRKit-ZRLinkLabel] touchIndex == kCFNotFound\n");
}

}  // namespace
