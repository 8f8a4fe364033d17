#include <gtest/gtest.h>

#include <string>

#include "platform/ui/InterfaceDocument.h"
#include "platform/ui/InterfaceFileError.h"
#include "platform/ui/NSNib.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSViewController.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/TemporaryBundle.h"

namespace interface_file_depth {

constexpr int kLimit = InterfaceDocument::kMaximumDepth;
// As deep as a hostile file that used to exhaust the stack while the file was checked.
constexpr int kHostileDepth = 60000;

enum class FileKind { storyboard, interface };

// What the innermost view holds: its text, and how many levels of elements it adds.
struct Content {
    std::string text;
    int levels;
};

const Content kNothing{"", 0};
const Content kValue{"<boolean key=\"hidden\" value=\"NO\"/>\n", 1};
const Content kSubview{"<subviews>\n<view/>\n</subviews>\n", 2};

// A file whose first view stands at depth 4 (in a storyboard's scene, in its view controller) or
// depth 3 (in an interface file's owner). Below it `views` views nest, each in the <subviews> of
// the one above (two levels each), and the innermost holds `innermost`. One element per line, so
// the element at depth d begins on line d.
struct NestedViews {
    FileKind kind;
    int views;
    Content innermost;

    int deepest() const { return (kind == FileKind::storyboard ? 4 : 3) + 2 * (views - 1) + innermost.levels; }

    std::string text() const {
        const bool storyboard = kind == FileKind::storyboard;
        std::string text = storyboard ? "<storyboard initialController=\"main\">\n<scene identifier=\"main\">\n<viewController>\n"
                                      : "<interface>\n<owner>\n";
        for (int view = 1; view < views; ++view) text += "<view frame=\"0 0 10 10\">\n<subviews>\n";
        text += "<view frame=\"0 0 10 10\">\n" + innermost.text + "</view>\n";
        for (int view = 1; view < views; ++view) text += "</subviews>\n</view>\n";
        return text + (storyboard ? "</viewController>\n</scene>\n</storyboard>\n" : "</owner>\n</interface>\n");
    }
};

// The storyboard's views stand at even depths, the interface file's at odd ones.
constexpr int kStoryboardViews = (kLimit - 4) / 2 + 1;      // the innermost at the limit
constexpr int kInterfaceViews = (kLimit - 1 - 3) / 2 + 1;  // the innermost one level above it

struct DepthCase {
    const char* name;
    NestedViews file;
};

const DepthCase kCases[] = {
    {"storyboardAtTheLimit", {FileKind::storyboard, kStoryboardViews, kNothing}},
    {"storyboardOneLevelDeeper", {FileKind::storyboard, kStoryboardViews, kValue}},
    {"storyboardAsDeepAsAHostileFile", {FileKind::storyboard, kHostileDepth / 2, kNothing}},
    {"interfaceAtTheLimit", {FileKind::interface, kInterfaceViews, kValue}},
    {"interfaceOneLevelDeeper", {FileKind::interface, kInterfaceViews, kSubview}},
};

// The number of views from `view` down through the first subviews.
int viewDepth(NSView* view) {
    int depth = 0;
    for (; view; view = view->subviews().empty() ? nullptr : view->subviews().front().get()) ++depth;
    return depth;
}

class InterfaceFileDepth : public HeadlessApplicationTest, public ::testing::WithParamInterface<DepthCase> {
protected:
    // Reads the file and makes its view controller's view (the owner's, for an interface file).
    Ref<NSViewController> load(FileKind kind) {
        if (kind == FileKind::storyboard) {
            Ref<NSObject> made = NSStoryboard::storyboardWithName("Deep", nullptr)->instantiateInitialController();
            return Ref<NSViewController>(static_cast<NSViewController*>(made.get()));
        }
        auto owner = make<NSViewController>();
        NSNib::nibWithNibNamed("Deep", nullptr)->instantiateWithOwner(owner.get());
        return owner;
    }

    TemporaryBundle bundle;
};

// A file nested to the limit is made, shown and drawn; one nested deeper is refused when it is
// read, with an error that names the limit and the first element past it.
TEST_P(InterfaceFileDepth, FilesNestToTheLimitAndNoDeeper) {
    const NestedViews& file = GetParam().file;
    const std::string path = bundle.write(file.kind == FileKind::storyboard ? "Deep.storyboard" : "Deep.interface", file.text());
    if (file.deepest() <= kLimit) {
        EXPECT_EQ(file.deepest(), kLimit) << "the case is meant to reach the limit";
        Ref<NSViewController> controller = load(file.kind);
        ASSERT_TRUE(controller);
        EXPECT_EQ(viewDepth(controller->view()), file.views);
        Ref<NSWindow> window = makeWindow(NSMakeRect(0, 0, 100, 100));
        window->setContentViewController(controller);
        nextFrame();
        EXPECT_EQ(window->contentView(), controller->view());
        return;
    }
    try {
        load(file.kind);
        ADD_FAILURE() << "loaded a file nested " << file.deepest() << " levels deep";
    } catch (const InterfaceFileError& error) {
        EXPECT_EQ(error.file(), path);
        EXPECT_EQ(error.line(), kLimit + 1) << error.what();
        EXPECT_EQ(std::string(error.what()), path + ":" + std::to_string(kLimit + 1) + ": " + error.element() +
                                                 ": elements nest deeper than " + std::to_string(kLimit) +
                                                 " levels, the most an interface file may have");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterfaceFileDepth, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace interface_file_depth
