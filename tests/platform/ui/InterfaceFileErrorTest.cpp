/*
 * Checks that a broken storyboard or interface file is reported as an InterfaceFileError that
 * names the file, the line and a reason. Each parameterised case writes its text into a temporary
 * bundle as "Broken", loads it as the application would, and expects the error's file to equal the
 * written path, its line to equal the case's line, its message to begin with "path:line: " and to
 * contain the case's reason. A separate test shows a missing image is not fatal: it is reported on
 * standard error and the scene is still made. The helpers storyboard and screen fix where each
 * piece of text starts, so the expected lines can be counted by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/InterfaceFileError.h"
#include "platform/ui/NSNib.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSImageView.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"
#include "tests/support/TemporaryBundle.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// The view controller the storyboard cases name by class, and the owner given to every interface
// file; the ownerOfAnotherClass and unknownOwnerOutlet messages name it for that reason.
class NibErrorScreen : public NSViewController {
    OBJC_CLASS(NibErrorScreen, NSViewController)
public:
    // A weak outlet typed NSTextField: pointing it at kField loads, while pointing it at the plain
    // view of kPlain gives the "bad value for the key" case.
    OBJC_PROPERTY(Weak<NSTextField>, label, setLabel)
    OBJC_METHOD(void, press, "press:", NSObject*)
};
OBJC_CLASS_IMPLEMENTATION(NibErrorScreen);
// press: does nothing; the targetWithoutTheAction case aims at this controller with nothing:, a
// selector it does not answer.
void NibErrorScreen::pressImpl(NSObject*) {}

// A view that will not be made from a file.
class NibRefusingView : public NSView {
    OBJC_CLASS(NibRefusingView, NSView)
public:
    OBJC_OVERRIDE(bool, initWithCoder, NSCoder*)
};
OBJC_CLASS_IMPLEMENTATION(NibRefusingView);
bool NibRefusingView::initWithCoderImpl(NSCoder*) { return false; }

enum class FileKind { storyboard, interface };

// line is the 1-based line the error must name; reason need only appear somewhere in the message,
// not be all of it.
struct ErrorCase {
    const char* name;
    FileKind kind;
    std::string text;
    int line;
    const char* reason;
};

// A storyboard whose scene "main" holds `body`, which begins on line 3.
std::string storyboard(const std::string& body) {
    return "<storyboard initialController=\"main\">\n  <scene identifier=\"main\">\n" + body + "  </scene>\n</storyboard>\n";
}

// A storyboard whose scene is a NibErrorScreen with a view holding `subviews` (from line 6) and
// then `connections`.
std::string screen(const std::string& subviews, const std::string& connections = "") {
    return storyboard("    <viewController id=\"screen\" class=\"NibErrorScreen\">\n"  // 3
                      "      <view id=\"root\" frame=\"0 0 100 100\">\n"               // 4
                      "        <subviews>\n" +                                          // 5
                      subviews + "        </subviews>\n      </view>\n" + connections + "    </viewController>\n");
}

const std::string kField = "          <view id=\"field\" class=\"NSTextField\" frame=\"0 0 10 10\"/>\n";
const std::string kPlain = "          <view id=\"plain\" frame=\"0 0 10 10\"/>\n";

class InterfaceFileErrors : public HeadlessApplicationTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    // Reads the file and makes everything it holds.
    void load(const ErrorCase& c) {
        // For storyboards both the application delegate and the initial controller are made, so an
        // error in either part is thrown; a failed ASSERT here only returns from load, and the
        // test then reports the missing error.
        if (c.kind == FileKind::storyboard) {
            Ref<NSStoryboard> s = NSStoryboard::storyboardWithName("Broken", nullptr);
            ASSERT_TRUE(s);
            s->instantiateApplicationDelegate();
            s->instantiateInitialController();
        } else {
            Ref<NSNib> nib = NSNib::nibWithNibNamed("Broken", nullptr);
            ASSERT_TRUE(nib);
            // A fresh NibErrorScreen is the owner, so owner outlets are looked up as keys of that
            // class.
            nib->instantiateWithOwner(make<NibErrorScreen>());
        }
    }
    TemporaryBundle bundle;
};

TEST_P(InterfaceFileErrors, NameTheFileTheLineAndTheReason) {
    const ErrorCase& c = GetParam();
    // write returns the path, which the error's file must match exactly.
    const std::string path = bundle.write(c.kind == FileKind::storyboard ? "Broken.storyboard" : "Broken.interface", c.text);
    try {
        load(c);
        ADD_FAILURE() << "loaded without an error";
    } catch (const InterfaceFileError& error) {
        EXPECT_EQ(path, error.file());
        EXPECT_EQ(c.line, error.line()) << error.what();
        const std::string message = error.what();
        // A find result of 0 means the message starts with "path:line: " rather than merely
        // containing it.
        EXPECT_EQ(0u, message.find(path + ":" + std::to_string(c.line) + ": ")) << message;
        EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
    }
}

// A picture missing from a damaged installation leaves its view empty and is named once on the
// standard error; the rest of the scene is made.
TEST_F(InterfaceFileErrors, AMissingImageLeavesItsPropertyEmptyAndIsNamedWithItsLine) {
    const std::string path = bundle.write(
        "Broken.storyboard",
        screen("          <view id=\"picture\" class=\"NSImageView\" frame=\"0 0 10 10\">\n"
               "            <image key=\"image\" name=\"nib_none\"/>\n          </view>\n" +
               kField, "      <outlet property=\"label\" destination=\"field\"/>\n"));
    // Only the output written while the scene is made is captured.
    testing::internal::CaptureStderr();
    Ref<NSObject> made = NSStoryboard::storyboardWithName("Broken", nullptr)->instantiateInitialController();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(made);
    auto* screenController = static_cast<NibErrorScreen*>(made.get());
    // The picture is the first subview because it is written first.
    NSView* picture = screenController->view()->subviews().front();
    EXPECT_FALSE(static_cast<NSImageView*>(picture)->image());
    EXPECT_TRUE(screenController->label());
    EXPECT_NE(std::string::npos, said.find(path + ":7: ")) << said;
    EXPECT_NE(std::string::npos, said.find("no image named \"nib_none\"")) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceFileErrors,
    ::testing::Values(
        ErrorCase{"malformedXml", FileKind::storyboard,
                  storyboard("    <viewController>\n      <view frame=\"0 0 10 10\">\n    </viewController>\n"), 5,
                  "malformed XML"},
        ErrorCase{"unknownClass", FileKind::storyboard,
                  screen("          <view class=\"NibNoSuchView\" frame=\"0 0 10 10\"/>\n"), 6,
                  "<view class=\"NibNoSuchView\">: no class named \"NibNoSuchView\""},
        ErrorCase{"classOfAnotherKind", FileKind::storyboard, screen("          <view class=\"NSObject\"/>\n"), 6,
                  "the class NSObject is no kind of NSView"},
        ErrorCase{"unknownKey", FileKind::storyboard,
                  screen("          <view>\n            <number key=\"noSuchKey\" value=\"1\"/>\n          </view>\n"), 7,
                  "unknown key \"noSuchKey\" of NSView"},
        ErrorCase{"badNumber", FileKind::storyboard,
                  screen("          <view>\n            <number key=\"tag\" value=\"lots\"/>\n          </view>\n"), 7,
                  "bad value: \"lots\" is no number"},
        ErrorCase{"colourOutOfRange", FileKind::storyboard,
                  screen("          <view class=\"NSTextField\">\n"
                         "            <color key=\"textColor\" red=\"300\" green=\"0\" blue=\"0\" scale=\"255\"/>\n"
                         "          </view>\n"),
                  7, "bad value: the red component lies outside 0…255"},
        ErrorCase{"badFrame", FileKind::storyboard, screen("          <view frame=\"1 2 3\"/>\n"), 6,
                  "frame=\"1 2 3\" is no rectangle"},
        ErrorCase{"outletOfAnotherClass", FileKind::storyboard,
                  screen(kPlain, "      <outlet property=\"label\" destination=\"plain\"/>\n"), 9,
                  "bad value for the key \"label\""},
        ErrorCase{"danglingOutlet", FileKind::storyboard,
                  screen(kField, "      <outlet property=\"label\" destination=\"nowhere\"/>\n"), 9,
                  "the destination \"nowhere\" is no id of this scene"},
        ErrorCase{"danglingTarget", FileKind::storyboard,
                  screen("          <view class=\"NSButton\">\n            <action selector=\"press:\" target=\"nowhere\"/>\n"
                         "          </view>\n"),
                  7, "the target \"nowhere\" is no id of this scene"},
        ErrorCase{"targetWithoutTheAction", FileKind::storyboard,
                  screen("          <view class=\"NSButton\">\n            <action selector=\"nothing:\" target=\"screen\"/>\n"
                         "          </view>\n"),
                  7, "does not answer nothing:"},
        ErrorCase{"duplicateId", FileKind::storyboard, screen(kField + kField), 7,
                  "the id \"field\" is used twice (first on line 6)"},
        ErrorCase{"misplacedElement", FileKind::storyboard,
                  storyboard("    <viewController>\n      <subviews/>\n    </viewController>\n"), 4,
                  "<subviews> does not belong in <viewController>"},
        ErrorCase{"refusedByInitWithCoder", FileKind::storyboard,
                  screen("          <view class=\"NibRefusingView\"/>\n"), 6,
                  "initWithCoder: of NibRefusingView refused the element"},
        ErrorCase{"missingContentScene", FileKind::storyboard,
                  storyboard("    <windowController>\n      <window/>\n      <contentViewController scene=\"nowhere\"/>\n"
                             "    </windowController>\n"),
                  5, "no scene with the identifier \"nowhere\""},
        ErrorCase{"missingInitialScene", FileKind::storyboard,
                  "<storyboard initialController=\"nowhere\">\n</storyboard>\n", 1,
                  "the initial controller names the scene \"nowhere\""},
        ErrorCase{"sceneWithoutIdentifier", FileKind::storyboard,
                  "<storyboard>\n  <scene>\n    <viewController/>\n  </scene>\n</storyboard>\n", 2,
                  "the attribute identifier is missing"},
        ErrorCase{"ownerOfAnotherClass", FileKind::interface, "<interface>\n  <owner class=\"NSWindowController\"/>\n</interface>\n",
                  2, "the owner is a NibErrorScreen, not a NSWindowController"},
        ErrorCase{"unknownOwnerOutlet", FileKind::interface,
                  "<interface>\n  <owner>\n    <view id=\"v\"/>\n    <outlet property=\"nothing\" destination=\"v\"/>\n"
                  "  </owner>\n</interface>\n",
                  4, "unknown key \"nothing\" of NibErrorScreen"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
