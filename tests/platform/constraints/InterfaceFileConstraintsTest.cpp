/*
 * Loads storyboards written into a temporary bundle and checks how their <constraints> elements
 * become NSLayoutConstraint objects. The first test instantiates a screen whose outlets reach
 * three views and one constraint. It checks which views translate their frames, where each
 * constraint is installed, the fields read from the file, and the frames after layout, including a
 * width at priority 999 that loses to a required limit. The second test loads many broken
 * storyboards, most built by sceneWith. Each must throw InterfaceFileError with a message that
 * starts with the file path and the line of the fault, and that contains the reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/InterfaceFileError.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"
#include "tests/support/TemporaryBundle.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// The controller class the storyboard names. Its properties are the outlet targets and are held
// weakly, so the test takes strong references before using them.
class NibConstraintScreen : public NSViewController {
    OBJC_CLASS(NibConstraintScreen, NSViewController)
public:
    OBJC_PROPERTY(Weak<NSLayoutConstraint>, boxWidth, setBoxWidth)
    OBJC_PROPERTY(Weak<NSTextField>, titleLabel, setTitleLabel)
    OBJC_PROPERTY(Weak<NSView>, box, setBox)
    OBJC_PROPERTY(Weak<NSView>, framed, setFramed)
};
OBJC_CLASS_IMPLEMENTATION(NibConstraintScreen);

// The screen's view is 400 × 200 (unflipped): a title 20 points in and 15 down, a box below it
// (at least 8 points, preferably 100 from the top) as wide as its own constraint says and twice
// the title's height, and a framed view that keeps translating its frame.
const char* const kScreen = R"(<storyboard initialController="main">
  <scene identifier="main">
    <viewController id="screen" class="NibConstraintScreen">
      <view id="root" frame="0 0 400 200">
        <subviews>
          <view id="title" class="NSTextField" frame="0 0 10 10">
            <string key="stringValue" value="Welcome"/>
          </view>
          <view id="box" frame="0 0 10 10">
            <constraints>
              <constraint id="boxWidth" firstAttribute="width" constant="120" priority="999" identifier="box width"/>
            </constraints>
          </view>
          <view id="framed" frame="300 20 80 30">
            <boolean key="translatesAutoresizingMaskIntoConstraints" value="YES"/>
          </view>
        </subviews>
        <constraints>
          <constraint firstItem="title" firstAttribute="leading" secondItem="root" constant="20"/>
          <constraint firstItem="title" firstAttribute="top" secondItem="root" secondAttribute="top" constant="15"/>
          <constraint firstItem="box" firstAttribute="height" secondItem="title" multiplier="2"/>
          <constraint firstItem="box" firstAttribute="leading" secondItem="title"/>
          <constraint firstItem="box" firstAttribute="top" relation="greaterThanOrEqual" secondItem="title"
                      secondAttribute="bottom" constant="8"/>
          <constraint firstItem="box" firstAttribute="top" secondItem="root" constant="100" priority="250"/>
          <constraint firstItem="box" firstAttribute="trailing" relation="lessThanOrEqual" secondItem="framed"
                      secondAttribute="leading" constant="-10"/>
        </constraints>
      </view>
      <outlet property="boxWidth" destination="boxWidth"/>
      <outlet property="titleLabel" destination="title"/>
      <outlet property="box" destination="box"/>
      <outlet property="framed" destination="framed"/>
    </viewController>
  </scene>
</storyboard>
)";

class InterfaceFileConstraints : public HeadlessApplicationTest {
protected:
    // The storyboards are written here and then looked up by name with a null bundle; write
    // returns the written path, which the fault messages must begin with.
    TemporaryBundle bundle;
};

TEST_F(InterfaceFileConstraints, ViewsAreLaidOutByTheConstraintsOfTheFile) {
    bundle.write("Screen.storyboard", kScreen);
    Ref<NSStoryboard> storyboard = NSStoryboard::storyboardWithName("Screen", nullptr);
    ASSERT_TRUE(storyboard);
    Ref<NSObject> made = storyboard->instantiateControllerWithIdentifier("main");
    // The file names NibConstraintScreen as the controller's class, which is what makes this cast
    // hold.
    auto* screen = static_cast<NibConstraintScreen*>(made.get());
    ASSERT_TRUE(screen);
    Ref<NSView> root(screen->view());
    Ref<NSTextField> title = screen->titleLabel();
    Ref<NSView> box = screen->box();
    Ref<NSView> framed = screen->framed();
    Ref<NSLayoutConstraint> boxWidth = screen->boxWidth();
    // Every outlet must have been connected by the loader.
    ASSERT_TRUE(title && box && framed && boxWidth);

    // title and box, the first items of the file's constraints, no longer translate their frames;
    // root keeps the flag, and framed keeps it as its file sets it to YES.
    EXPECT_TRUE(root->translatesAutoresizingMaskIntoConstraints());
    EXPECT_FALSE(title->translatesAutoresizingMaskIntoConstraints());
    EXPECT_FALSE(box->translatesAutoresizingMaskIntoConstraints());
    EXPECT_TRUE(framed->translatesAutoresizingMaskIntoConstraints());
    // The seven root constraints are kept in file order: index 2 is the height rule, 4 the top of
    // at least 8, and 5 the top at priority 250.
    EXPECT_EQ(root->constraints().size(), 7u);
    ASSERT_EQ(box->constraints().size(), 1u);
    EXPECT_EQ(boxWidth->installedView(), box);
    EXPECT_EQ(boxWidth->firstItem(), box);
    EXPECT_EQ(boxWidth->identifier(), NSString("box width"));
    const Ref<NSLayoutConstraint>& height = root->constraints()[2];
    // The file gives no second attribute here, and the loaded constraint has height in its place.
    EXPECT_EQ(height->secondAttribute(), NSLayoutAttributeHeight);
    EXPECT_EQ(height->multiplier(), 2);
    EXPECT_EQ(root->constraints()[5]->priority(), 250);
    EXPECT_EQ(root->constraints()[4]->relation(), NSLayoutRelationGreaterThanOrEqual);

    root->layoutSubtreeIfNeeded();
    const NSSize text = title->intrinsicContentSize();
    // The view is unflipped, so y counts from the bottom: a top 15 below a 200-high root puts the
    // origin at 200 − 15 − height. Width and height come from the title's intrinsic size.
    EXPECT_EQ(title->frame(), NSMakeRect(20, 200 - 15 - text.height, text.width, text.height));
    // The top at 100 (priority 250) can hold together with top ≥ title bottom + 8 only while 15 +
    // height + 8 ≤ 100, that is for a title at most 77 high. The box is twice the title's height,
    // 120 wide and starts at the title's leading edge, 20.
    EXPECT_EQ(box->frame(), NSMakeRect(20, 200 - 100 - 2 * text.height, 120, 2 * text.height));
    // framed keeps exactly the frame written in the file.
    EXPECT_EQ(framed->frame(), NSMakeRect(300, 20, 80, 30));

    boxWidth->setConstant(150);
    root->layoutSubtreeIfNeeded();
    // A changed constant takes effect at the next layout.
    EXPECT_EQ(box->frame().size.width, 150);
    // The framed view bounds the box, whose width is only wished for at 999: its trailing edge stays
    // 10 points before the framed view.
    boxWidth->setConstant(400);
    root->layoutSubtreeIfNeeded();
    // A width of 400 would end the box at 420, but the required box.trailing ≤ framed.leading − 10
    // gives 300 − 10 = 290. That beats the 999 width, leaving the box 270 wide.
    EXPECT_EQ(CGRectGetMaxX(box->frame()), 290);
}

// A storyboard whose root view holds the views a, its subview inner, and b, and then the
// constraints `rootConstraints` from line 14 on; `aConstraints` go in a's own <constraints> (line 7).
std::string sceneWith(const std::string& rootConstraints, const std::string& aConstraints = "") {
    // a holds inner so that a constraint in a's own list can name a view below a, while b sits
    // beside a and outside it.
    return "<storyboard initialController=\"main\">\n"                            // 1
           "  <scene identifier=\"main\">\n"                                       // 2
           "    <viewController id=\"screen\" class=\"NibConstraintScreen\">\n"   // 3
           "      <view id=\"root\" frame=\"0 0 100 100\">\n"                     // 4
           "        <subviews>\n"                                                 // 5
           "          <view id=\"a\" frame=\"0 0 10 10\">\n"                      // 6
           "            <constraints>\n" +                                         // 7
           aConstraints +                                                          //
           "            </constraints>\n"                                         //
           "            <subviews><view id=\"inner\"/></subviews>\n"              //
           "          </view>\n"                                                  //
           "          <view id=\"b\" frame=\"0 0 10 10\"/>\n"                     //
           "        </subviews>\n"                                                //
           "        <constraints>\n" +                                            //
           rootConstraints + "        </constraints>\n      </view>\n    </viewController>\n  </scene>\n</storyboard>\n";
}

TEST_F(InterfaceFileConstraints, FaultsNameTheFileTheLineAndTheReason) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* reason;
    };
    // Builds one constraint element, indented as an entry of the root's list.
    auto line = [](const std::string& attributes) { return "          <constraint " + attributes + "/>\n"; };
    // Most faults sit in the first root constraint. The outside-the-holder case puts a constraint
    // naming inner and b into a's list, which cannot hold it because b is not below a. The window
    // case has <constraints/> as the fifth line of its text.
    const std::vector<Case> cases = {
        {"unknown attribute name", sceneWith(line("firstItem=\"a\" firstAttribute=\"leadingEdge\" secondItem=\"b\"")), 14,
         "bad value: firstAttribute=\"leadingEdge\" is none of left, right"},
        {"unknown relation", sceneWith(line("firstItem=\"a\" firstAttribute=\"top\" relation=\"atLeast\" secondItem=\"b\"")),
         14, "bad value: relation=\"atLeast\" is none of equal, lessThanOrEqual, greaterThanOrEqual"},
        {"missing first attribute", sceneWith(line("firstItem=\"a\" secondItem=\"b\"")), 14,
         "the attribute firstAttribute is missing"},
        {"misspelt attribute", sceneWith(line("firstItem=\"a\" firstAttribute=\"width\" constnat=\"3\"")), 14,
         "unknown attribute constnat of a constraint"},
        {"dangling item", sceneWith(line("firstItem=\"a\" firstAttribute=\"top\" secondItem=\"nowhere\"")), 14,
         "the secondItem \"nowhere\" is no id of this scene"},
        {"item that is no view", sceneWith(line("firstItem=\"a\" firstAttribute=\"top\" secondItem=\"screen\"")), 14,
         "the secondItem \"screen\" is no view"},
        {"location as a constant", sceneWith(line("firstItem=\"a\" firstAttribute=\"top\" constant=\"3\"")), 14,
         "bad constraint: a location (top) cannot equal a constant"},
        {"priority out of range", sceneWith(line("firstItem=\"a\" firstAttribute=\"width\" priority=\"0\"")), 14,
         "the priority lies outside 1…1000"},
        {"second attribute alone", sceneWith(line("firstItem=\"a\" firstAttribute=\"width\" secondAttribute=\"width\"")), 14,
         "a secondAttribute needs a secondItem"},
        {"misplaced element", sceneWith("          <outlet property=\"box\" destination=\"a\"/>\n"), 14,
         "<outlet> does not belong in <constraints>"},
        {"item outside the holder",
         sceneWith("", "              <constraint firstItem=\"inner\" firstAttribute=\"top\" secondItem=\"b\"/>\n"), 8,
         "the constraint cannot be installed"},
        {"constraints of a window",
         "<storyboard initialController=\"main\">\n  <scene identifier=\"main\">\n    <windowController>\n"
         "      <window>\n        <constraints/>\n      </window>\n    </windowController>\n  </scene>\n</storyboard>\n",
         5, "<constraints> does not belong in <window>"},
    };
    // Each case writes Broken.storyboard again with its own text before loading it.
    for (const Case& c : cases) {
        const std::string path = bundle.write("Broken.storyboard", c.text);
        try {
            Ref<NSStoryboard> storyboard = NSStoryboard::storyboardWithName("Broken", nullptr);
            // The fault may surface while opening or while instantiating; both calls are inside
            // the try.
            ASSERT_TRUE(storyboard) << c.name;
            storyboard->instantiateInitialController();
            ADD_FAILURE() << c.name << ": loaded without an error";
        } catch (const InterfaceFileError& error) {
            const std::string message = error.what();
            // The position must start the message, found at index 0 rather than anywhere in it.
            EXPECT_EQ(0u, message.find(path + ":" + std::to_string(c.line) + ": ")) << c.name << ": " << message;
            EXPECT_NE(std::string::npos, message.find(c.reason)) << c.name << ": " << message;
        }
    }
}

}  // namespace
