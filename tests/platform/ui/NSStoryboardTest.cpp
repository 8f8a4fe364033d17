/*
 * Tests NSStoryboard loading. SetUp writes kStoryboard, a strings file and an image into a
 * TemporaryBundle. Tests then instantiate scenes by identifier, as the initial controller and as
 * the application delegate. NibPanel takes one property for each value kind the file sets and
 * notes its state at initWithCoder: and awakeFromNib. NibScreen holds weak outlets and an action
 * method, NibWindowController counts windowDidLoad, and NibAppDelegate holds a name and a weak
 * helper. The tests check classes, frames, property values, localization, outlet and action
 * wiring, call order, object lifetimes, and how mainStoryboard finds its file from the bundle's
 * information list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSImage.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSImageView.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"
#include "platform/ui/NSWindowController.h"
#include "tests/support/TemporaryBundle.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// A view with a property of every value type an interface file can give, which notes what it had
// when initWithCoder: and awakeFromNib came.
class NibPanel : public NSView {
    OBJC_CLASS(NibPanel, NSView)
public:
    // payload starts out non-null, so clearing it with the file's nil element can be seen.
    NibPanel() { _payload = make<NSObject>(); }
    // Chains to the base, returning false without recording anything if the base fails. Otherwise
    // it records progress, which is still unset because properties are applied later, the
    // "progress" value the coder gives, and the frame.
    OBJC_OVERRIDE(bool, initWithCoder, NSCoder*)
    OBJC_METHOD(void, awakeFromNib, "awakeFromNib")
    OBJC_PROPERTY(double, progress, setProgress)
    OBJC_PROPERTY(NSInteger, count, setCount)
    OBJC_PROPERTY(bool, on, setOn)
    OBJC_PROPERTY(NSString, caption, setCaption)
    OBJC_PROPERTY(NSString, greeting, setGreeting)
    OBJC_PROPERTY(Ref<NSColor>, tint, setTint)
    OBJC_PROPERTY(Ref<NSColor>, shade, setShade)
    OBJC_PROPERTY(Ref<NSColor>, ink, setInk)
    OBJC_PROPERTY(Ref<NSFont>, face, setFace)
    OBJC_PROPERTY(Ref<NSImage>, picture, setPicture)
    OBJC_PROPERTY(CGPoint, anchor, setAnchor)
    OBJC_PROPERTY(CGSize, extent, setExtent)
    OBJC_PROPERTY(CGRect, area, setArea)
    OBJC_PROPERTY(NSEdgeInsets, margins, setMargins)
    OBJC_PROPERTY(Ref<NSObject>, payload, setPayload)

    double progressAtInit = -1;
    // The coder's value for "progress", which is 0.75 in kStoryboard, while the property itself is
    // still 0.
    double coderProgress = -1;
    NSRect frameAtInit;
    double progressAtAwake = -1;
};
OBJC_CLASS_IMPLEMENTATION(NibPanel);
bool NibPanel::initWithCoderImpl(NSCoder* coder) {
    if (!NSView::initWithCoderImpl(coder)) return false;
    progressAtInit = progress();
    coderProgress = coder->decodeDoubleForKey("progress");
    frameAtInit = frame();
    return true;
}
// awakeFromNib comes after the properties are set, so it sees 0.75.
void NibPanel::awakeFromNibImpl() { progressAtAwake = progress(); }

class NibScreen : public NSViewController {
    OBJC_CLASS(NibScreen, NSViewController)
public:
    // Outlets are Weak, so the view tree alone keeps the views alive.
    OBJC_PROPERTY(Weak<NSTextField>, titleLabel, setTitleLabel)
    OBJC_PROPERTY(Weak<NSButton>, pressButton, setPressButton)
    OBJC_PROPERTY(Weak<NibPanel>, panel, setPanel)
    OBJC_METHOD(void, press, "press:", NSObject*)
    OBJC_OVERRIDE(void, awakeFromNib)
    OBJC_OVERRIDE(void, viewDidLoad)

    std::vector<NSObject*> senders;
    // True only if all three outlets were already connected when awakeFromNib ran.
    bool outletsAtAwake = false;
    int viewDidLoadCount = 0;
};
OBJC_CLASS_IMPLEMENTATION(NibScreen);
void NibScreen::pressImpl(NSObject* sender) { senders.push_back(sender); }
void NibScreen::awakeFromNibImpl() { outletsAtAwake = titleLabel() && pressButton() && panel(); }
void NibScreen::viewDidLoadImpl() {
    // Calls the base first, then counts, so a test can check that the view loads only once.
    NSViewController::viewDidLoadImpl();
    ++viewDidLoadCount;
}

class NibWindowController : public NSWindowController {
    OBJC_CLASS(NibWindowController, NSWindowController)
public:
    OBJC_OVERRIDE(void, windowDidLoad)
    int windowDidLoadCount = 0;
    bool contentAtLoad = false;
};
OBJC_CLASS_IMPLEMENTATION(NibWindowController);
void NibWindowController::windowDidLoadImpl() {
    NSWindowController::windowDidLoadImpl();
    ++windowDidLoadCount;
    // Records whether the content view controller was already installed when windowDidLoad ran.
    contentAtLoad = window()->contentViewController() != nullptr;
}

// Has no members of its own. It is the helper outlet's destination, and nothing but the
// application scene keeps it alive.
class NibHelper : public NSObject {
    OBJC_CLASS(NibHelper, NSObject)
};
OBJC_CLASS_IMPLEMENTATION(NibHelper);

class NibAppDelegate : public NSObject {
    OBJC_CLASS(NibAppDelegate, NSObject)
public:
    OBJC_PROPERTY(NSString, name, setName)
    OBJC_PROPERTY(Weak<NibHelper>, helper, setHelper)
};
OBJC_CLASS_IMPLEMENTATION(NibAppDelegate);

// Scene "main" holds the initial window controller, whose content comes from scene "screen". A
// target naming "screen" connects the view controller, while "firstResponder" leaves the target
// nil. "Greeting" values are looked up in Localizable.strings. "&amp;" is the XML escape for "&".
// The font names a face that does not exist.
constexpr char kStoryboard[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<storyboard initialController="main">
  <application delegate="delegate">
    <object id="delegate" class="NibAppDelegate">
      <string key="name" value="the delegate"/>
      <outlet property="helper" destination="helper"/>
    </object>
    <object id="helper" class="NibHelper"/>
  </application>
  <scene identifier="main">
    <windowController id="controller" class="NibWindowController">
      <window id="window" contentRect="100 100 320 200" styleMask="titled closable">
        <string key="title" value="Nib Test"/>
      </window>
      <contentViewController scene="screen"/>
    </windowController>
  </scene>
  <scene identifier="screen">
    <viewController id="screen" class="NibScreen">
      <string key="title" value="Screen"/>
      <view id="root" frame="0 0 320 200">
        <subviews>
          <view id="label" class="NSTextField" frame="10 160 200 24">
            <localizedString key="stringValue" value="Greeting"/>
          </view>
          <view id="button" class="NSButton" frame="10 10 100 32">
            <string key="title" value="Press"/>
            <action selector="press:" target="screen"/>
          </view>
          <view id="other" class="NSButton" frame="120 10 100 32">
            <action selector="press:" target="firstResponder"/>
          </view>
          <view id="picture" class="NSImageView" frame="230 10 40 40">
            <image key="image" name="nib_dot"/>
          </view>
          <view id="panel" class="NibPanel" frame="10 60 300 90" autoresizingMask="widthSizable maxYMargin">
            <number key="progress" value="0.75"/>
            <number key="count" value="7"/>
            <boolean key="on" value="YES"/>
            <string key="caption" value="plain &amp; simple"/>
            <localizedString key="greeting" value="Greeting"/>
            <color key="tint" red="59" green="186" blue="84" scale="255"/>
            <color key="shade" white="0.4" alpha="0.5"/>
            <color key="ink" name="labelColor"/>
            <font key="face" name="NoSuchFace-Bold" size="15"/>
            <image key="picture" name="nib_dot"/>
            <point key="anchor" x="3" y="-4.5"/>
            <size key="extent" width="30" height="40"/>
            <rect key="area" x="1" y="2" width="3" height="4"/>
            <edgeInsets key="margins" top="1" left="2" bottom="3" right="4"/>
            <nil key="payload"/>
          </view>
        </subviews>
      </view>
      <outlet property="titleLabel" destination="label"/>
      <outlet property="pressButton" destination="button"/>
      <outlet property="panel" destination="panel"/>
    </viewController>
  </scene>
</storyboard>
)";

class StoryboardTest : public HeadlessApplicationTest {
protected:
    // The files are written before storyboardWithName("Main", nullptr) so the lookup finds them.
    // The expectations below localize through the main bundle.
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        bundle = std::make_unique<TemporaryBundle>("Main");
        bundle->write("Main.storyboard", kStoryboard);
        bundle->write("Localizable.strings", "\"Greeting\" = \"Hello\";\n");
        bundle->writeImage("nib_dot", 4);
        storyboard = NSStoryboard::storyboardWithName("Main", nullptr);
        ASSERT_TRUE(storyboard);
    }
    // Releases the storyboard first, then tears down the application, and deletes the bundle's
    // files last.
    void TearDown() override {
        storyboard = nullptr;
        HeadlessApplicationTest::TearDown();
        bundle.reset();
    }

    // Instantiates a new NibScreen on each call. The EXPECT records a failure if nothing of that
    // class was made, and the method returns null when nothing was made.
    Ref<NibScreen> screen() {
        Ref<NSObject> controller = storyboard->instantiateControllerWithIdentifier("screen");
        EXPECT_TRUE(controller && controller->isKindOfClass(NibScreen::staticClass()));
        return controller ? static_cast<NibScreen*>(controller.get()) : nullptr;
    }

    std::unique_ptr<TemporaryBundle> bundle;
    Ref<NSStoryboard> storyboard;
};

TEST_F(StoryboardTest, TheInitialWindowControllerLoadsItsWindowWithTheContentSceneOnFirstUse) {
    Ref<NSObject> initial = storyboard->instantiateInitialController();
    ASSERT_TRUE(initial && initial->isKindOfClass(NibWindowController::staticClass()));
    auto* controller = static_cast<NibWindowController*>(initial.get());
    EXPECT_EQ(controller->storyboard(), storyboard);
    // The window is not loaded until the first call to window().
    EXPECT_FALSE(controller->isWindowLoaded());
    EXPECT_EQ(0, controller->windowDidLoadCount);

    // The first window() call loads the window and its content scene, then runs windowDidLoad
    // once.
    NSWindow* window = controller->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(1, controller->windowDidLoadCount);
    EXPECT_TRUE(controller->contentAtLoad) << "the content view controller is in place before windowDidLoad";
    EXPECT_EQ(NSString("Nib Test"), window->title());
    EXPECT_EQ(NSWindowStyleMaskTitled | NSWindowStyleMaskClosable, window->styleMask());
    // The rect in the file is the content rect, so it comes back through contentRectForFrameRect.
    EXPECT_EQ(NSMakeRect(100, 100, 320, 200), window->contentRectForFrameRect(window->frame()));
    // Loading the window does not make it visible.
    EXPECT_FALSE(window->isVisible());

    ASSERT_TRUE(window->contentViewController() && window->contentViewController()->isKindOfClass(NibScreen::staticClass()));
    auto* content = static_cast<NibScreen*>(window->contentViewController());
    EXPECT_EQ(content->view(), window->contentView());
    EXPECT_EQ(1, content->viewDidLoadCount);
    EXPECT_EQ(content->storyboard(), storyboard);

    // A second window() call does not load again.
    controller->window();
    EXPECT_EQ(1, controller->windowDidLoadCount) << "windowDidLoad comes once";
}

TEST_F(StoryboardTest, SubviewsComeInOrderWithTheirClassesFramesAndProperties) {
    Ref<NibScreen> s = screen();
    EXPECT_EQ(NSString("Screen"), s->title());
    NSView* root = s->view();
    ASSERT_TRUE(root);
    EXPECT_EQ(NSMakeRect(0, 0, 320, 200), root->frame());
    std::vector<std::string> classes;
    // Subviews keep the order of the file's subviews element, each with the class it names.
    for (const auto& subview : root->subviews()) classes.push_back(object_getClassName(subview));
    EXPECT_EQ((std::vector<std::string>{"NSTextField", "NSButton", "NSButton", "NSImageView", "NibPanel"}), classes);
    EXPECT_EQ(NSMakeRect(10, 160, 200, 24), root->subviews()[0]->frame());

    EXPECT_EQ(NSString("Hello"), s->titleLabel()->stringValue()) << "localized through the main bundle's strings";
    EXPECT_EQ(NSString("Press"), s->pressButton()->title());
    auto* picture = static_cast<NSImageView*>(root->subviews()[3].get());
    EXPECT_EQ(NSImage::imageNamed("nib_dot"), picture->image());
}

TEST_F(StoryboardTest, PropertiesOfEveryValueTypeAreSetByKey) {
    Ref<NibScreen> s = screen();
    // Calling view() loads the view, which connects the outlets before panel() is read.
    s->view();
    Ref<NibPanel> panel = s->panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(NSViewWidthSizable | NSViewMaxYMargin, panel->autoresizingMask());
    EXPECT_DOUBLE_EQ(0.75, panel->progress());
    EXPECT_EQ(7, panel->count());
    EXPECT_TRUE(panel->on());
    EXPECT_EQ(NSString("plain & simple"), panel->caption());
    EXPECT_EQ(NSString("Hello"), panel->greeting());

    ASSERT_TRUE(panel->tint());
    EXPECT_EQ(NSColor::ColorSpace::sRGB, panel->tint()->colorSpace());
    EXPECT_NEAR(59.0 / 255, panel->tint()->redComponent(), 1e-9);
    EXPECT_NEAR(186.0 / 255, panel->tint()->greenComponent(), 1e-9);
    EXPECT_NEAR(84.0 / 255, panel->tint()->blueComponent(), 1e-9);
    EXPECT_DOUBLE_EQ(1, panel->tint()->alphaComponent());
    ASSERT_TRUE(panel->shade());
    EXPECT_DOUBLE_EQ(0.4, panel->shade()->whiteComponent());
    EXPECT_DOUBLE_EQ(0.5, panel->shade()->alphaComponent());
    EXPECT_EQ(NSColor::labelColor(), panel->ink()) << "a named system colour is the shared instance";

    ASSERT_TRUE(panel->face());
    // A face that cannot be found falls back to the system font at the requested size.
    EXPECT_TRUE(panel->face()->isEqual(NSFont::systemFontOfSize(15))) << "a missing face falls back to the system font";
    EXPECT_EQ(NSImage::imageNamed("nib_dot"), panel->picture());
    EXPECT_EQ(NSMakePoint(3, -4.5), panel->anchor());
    EXPECT_EQ(NSMakeSize(30, 40), panel->extent());
    EXPECT_EQ(NSMakeRect(1, 2, 3, 4), panel->area());
    EXPECT_EQ((NSEdgeInsets{1, 2, 3, 4}), panel->margins());
    EXPECT_FALSE(panel->payload()) << "<nil> clears the property";
}

TEST_F(StoryboardTest, InitWithCoderComesBeforeThePropertiesAndAwakeFromNibAfterTheOutlets) {
    Ref<NibScreen> s = screen();
    s->view();
    Ref<NibPanel> panel = s->panel();
    ASSERT_TRUE(panel);
    // progressAtInit is 0, the property's value before the file's properties are applied.
    EXPECT_DOUBLE_EQ(0, panel->progressAtInit) << "properties are set after initWithCoder:";
    EXPECT_DOUBLE_EQ(0.75, panel->coderProgress) << "the coder gives the element's values";
    EXPECT_EQ(NSMakeRect(10, 60, 300, 90), panel->frameAtInit);
    EXPECT_DOUBLE_EQ(0.75, panel->progressAtAwake);
    EXPECT_TRUE(s->outletsAtAwake);
}

TEST_F(StoryboardTest, OutletsAreWeak) {
    Ref<NibScreen> s = screen();
    s->view();
    Ref<NSTextField> label = s->titleLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(s->view()->subviews()[0], label);
    label->removeFromSuperview();
    label = nullptr;
    // Once the label is removed from its superview and the local Ref is dropped, the weak outlet
    // reads null.
    EXPECT_FALSE(s->titleLabel()) << "the view tree held the label, not the outlet";
}

TEST_F(StoryboardTest, AButtonsActionReachesItsTargetWhenClicked) {
    Ref<NSObject> initial = storyboard->instantiateInitialController();
    auto* controller = static_cast<NSWindowController*>(initial.get());
    // drain processes pending events so the window is on screen before the clicks.
    controller->showWindow(nullptr);
    drain();
    auto* s = static_cast<NibScreen*>(controller->contentViewController());
    Ref<NSButton> button = s->pressButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(static_cast<NSObject*>(s), button->target());

    // The point (60, 26) falls inside the button's frame, x 10…110 and y 10…42.
    events.mouseDown(controller->window(), NSMakePoint(60, 26));
    events.mouseUp(controller->window(), NSMakePoint(60, 26));
    drain();
    // The click reached NibScreen's press: with the button as its sender, exactly once.
    EXPECT_EQ(std::vector<NSObject*>{button.get()}, s->senders);

    auto* other = static_cast<NSButton*>(s->view()->subviews()[2].get());
    // The "firstResponder" target leaves target nil, while the action is still set.
    EXPECT_FALSE(other->target()) << "the first responder is the nil target";
    EXPECT_EQ(sel_registerName("press:"), other->action());
}

TEST_F(StoryboardTest, EachInstantiationMakesNewObjects) {
    Ref<NibScreen> first = screen();
    Ref<NibScreen> second = screen();
    ASSERT_TRUE(first && second);
    // Each call builds a separate controller, view tree and outlets.
    EXPECT_NE(first, second);
    EXPECT_NE(first->view(), second->view());
    EXPECT_NE(first->titleLabel(), second->titleLabel());
}

TEST_F(StoryboardTest, AnUnknownIdentifierGivesNilAndIsReportedOnce) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(storyboard->instantiateControllerWithIdentifier("nope"));
    EXPECT_FALSE(storyboard->instantiateControllerWithIdentifier("nope"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("\"nope\"")) << said;
    // find and rfind return the same index, so the quoted identifier appears once on stderr even
    // after two failed calls.
    EXPECT_EQ(said.find("\"nope\""), said.rfind("\"nope\"")) << said;
}

TEST_F(StoryboardTest, TheApplicationSceneMakesTheDelegateAndKeepsItsObjects) {
    Ref<NSObject> delegate = storyboard->instantiateApplicationDelegate();
    ASSERT_TRUE(delegate && delegate->isKindOfClass(NibAppDelegate::staticClass()));
    auto* d = static_cast<NibAppDelegate*>(delegate.get());
    EXPECT_EQ(NSString("the delegate"), d->name());
    // The helper outlet is weak, so it is still set only because the application scene keeps its
    // objects alive along with the delegate.
    EXPECT_TRUE(d->helper()) << "the other objects of the scene live as long as the delegate";
}

struct MainStoryboardCase {
    const char* name;
    const char* infoName;    // under NSMainStoryboardFile; empty for none
    const char* fileName;    // the storyboard written; empty for none
    // Whether mainStoryboard is expected to return a storyboard.
    bool found;
};

class MainStoryboard : public ::testing::TestWithParam<MainStoryboardCase> {};

TEST_P(MainStoryboard, ComesFromTheInformationPropertyList) {
    const MainStoryboardCase& c = GetParam();
    TemporaryBundle bundle(c.infoName);
    // An empty fileName means no storyboard file is written, so only the info entry exists.
    if (*c.fileName) bundle.write(c.fileName, kStoryboard);
    Ref<NSStoryboard> main = NSStoryboard::mainStoryboard();
    EXPECT_EQ(c.found, static_cast<bool>(main));
    if (main) {
        // The storyboard's path is the resources folder plus the named file, and repeated calls
        // return the same object.
        EXPECT_EQ(NSString(bundle.resources() + "/" + c.fileName), main->path());
        EXPECT_EQ(main, NSStoryboard::mainStoryboard()) << "the same object while the bundle names the same file";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MainStoryboard,
                         ::testing::Values(MainStoryboardCase{"named", "Main", "Main.storyboard", true},
                                           MainStoryboardCase{"otherName", "Shell", "Shell.storyboard", true},
                                           MainStoryboardCase{"notNamed", "", "Main.storyboard", false},
                                           MainStoryboardCase{"fileMissing", "Main", "", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
