/*
 * Checks the per-thread stack of current graphics contexts, how compositing operations are read
 * back and mapped to blend modes, and the rect-filling functions. Each saveGraphicsState is paired
 * with a restoreGraphicsState, either by hand or through CurrentBitmap, so that every test ends
 * with no current context. The first test asserts exactly that at its start. The rect-filling
 * tests draw into a CurrentBitmap and compare pixels, allowing for rounding where alpha is halved.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/graphics/NSColor.h"
#include "tests/platform/graphics/GraphicsTesting.h"

using namespace graphics_testing;

namespace {

// An unflipped context over a new bitmap; it becomes current only when a test sets it.
Ref<NSGraphicsContext> contextOver(int width, int height) {
    return NSGraphicsContext::graphicsContextWithCGContext(CGContext::bitmapContext(width, height), false);
}

TEST(NSGraphicsContextStack, SaveAndRestoreBringBackThePreviousCurrentContext) {
    ASSERT_FALSE(NSGraphicsContext::currentContext());
    Ref<NSGraphicsContext> outer = contextOver(4, 4), inner = contextOver(4, 4);

    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(outer);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(inner);
    EXPECT_EQ(NSGraphicsContext::currentContext(), inner);

    // Another thread has a current context of its own.
    std::optional<bool> otherThreadSawNone;
    // The thread is joined before the optional is read, so its write is complete; it is expected
    // to see no context even while this thread has one.
    std::thread([&] { otherThreadSawNone = !NSGraphicsContext::currentContext(); }).join();
    EXPECT_EQ(otherThreadSawNone, true);

    NSGraphicsContext::restoreGraphicsState();
    EXPECT_EQ(NSGraphicsContext::currentContext(), outer);
    NSGraphicsContext::restoreGraphicsState();
    EXPECT_FALSE(NSGraphicsContext::currentContext());
    // An unbalanced restore is expected to leave the stack as it is rather than fail.
    NSGraphicsContext::restoreGraphicsState();  // without a save: nothing happens
    EXPECT_FALSE(NSGraphicsContext::currentContext());
}

// Restoring also rolls back the context's own state: a Copy operation set after the inner save
// reverts to the default, SourceOver.
TEST(NSGraphicsContextStack, RestoringAlsoRestoresTheContextsGraphicsState) {
    Ref<NSGraphicsContext> context = contextOver(4, 4);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(context);
    NSGraphicsContext::saveGraphicsState();
    context->setCompositingOperation(NSCompositingOperationCopy);
    NSGraphicsContext::restoreGraphicsState();
    EXPECT_EQ(context->compositingOperation(), NSCompositingOperationSourceOver);
    NSGraphicsContext::restoreGraphicsState();
}

TEST(NSGraphicsContextCompositing, EveryOperationReadsBackAsSet) {
    Ref<NSGraphicsContext> context = contextOver(1, 1);
    // Every value from 0 to 28 apart from 12 is expected to round-trip through the setter and the
    // getter.
    for (NSUInteger op = 0; op <= 28; ++op) {
        if (op == 12) continue;  // not an operation of its own
        context->setCompositingOperation(static_cast<NSCompositingOperation>(op));
        EXPECT_EQ(context->compositingOperation(), static_cast<NSCompositingOperation>(op)) << op;
    }
    EXPECT_EQ(CGBlendModeForCompositingOperation(NSCompositingOperationCopy), kCGBlendModeCopy);
    EXPECT_EQ(CGBlendModeForCompositingOperation(NSCompositingOperationSourceOver), kCGBlendModeNormal);
}

// With no explicitOperation the test calls NSRectFill, which uses the context's operation;
// otherwise it passes the explicit operation to NSRectFillUsingOperation.
struct RectFillCase {
    const char* name;
    NSCompositingOperation contextOperation;
    std::optional<NSCompositingOperation> explicitOperation;
    CGPixelRGBA result;
};

class NSRectFilling : public ::testing::TestWithParam<RectFillCase> {};

// Half-transparent red over opaque blue, with the context's operation or an explicit one.
TEST_P(NSRectFilling, UsesTheGivenOrTheContextsOperation) {
    const RectFillCase& k = GetParam();
    CurrentBitmap canvas(10, 10);
    NSColor::colorWithRed(0, 0, 1, 1)->setFill();
    NSRectFill(NSMakeRect(0, 0, 10, 10));
    NSGraphicsContext::currentContext()->setCompositingOperation(k.contextOperation);
    NSColor::colorWithRed(1, 0, 0, 0.5)->setFill();
    if (k.explicitOperation) {
        NSRectFillUsingOperation(NSMakeRect(0, 0, 5, 10), *k.explicitOperation);
    } else {
        NSRectFill(NSMakeRect(0, 0, 5, 10));
    }
    EXPECT_TRUE(PixelNear(canvas.pixelAt(2, 5), k.result));
    EXPECT_EQ(canvas.pixelAt(7, 5), kBlue);
    // Passing an explicit operation is expected to leave the context's own operation unchanged.
    EXPECT_EQ(NSGraphicsContext::currentContext()->compositingOperation(), k.contextOperation);
}

// SourceOver mixes half red over blue: red is 255 × 0.5 ≈ 128 and blue is 255 × (1 - 0.5) ≈ 128,
// with full alpha. Copy replaces the pixel with the half-transparent red itself, giving alpha 128.
INSTANTIATE_TEST_SUITE_P(
    Operations, NSRectFilling,
    ::testing::Values(
        RectFillCase{"SourceOver", NSCompositingOperationSourceOver, std::nullopt, {128, 0, 128, 255}},
        RectFillCase{"Copy", NSCompositingOperationCopy, std::nullopt, {255, 0, 0, 128}},
        RectFillCase{"ExplicitCopy", NSCompositingOperationSourceOver, NSCompositingOperationCopy, {255, 0, 0, 128}},
        RectFillCase{
            "ExplicitSourceOver", NSCompositingOperationCopy, NSCompositingOperationSourceOver, {128, 0, 128, 255}}),
    [](const ::testing::TestParamInfo<RectFillCase>& p) { return std::string(p.param.name); });

// The frame of the rect from 2 to 8 is one pixel wide on the inside, so columns and rows 2 and 7
// turn red, while 5 (inside) and 1 (outside) stay clear.
TEST(NSRectFillFunctions, FrameIsOnePointInsideTheRect) {
    CurrentBitmap canvas(10, 10);
    NSColor::colorWithRed(1, 0, 0, 1)->setFill();
    NSFrameRect(NSMakeRect(2, 2, 6, 6));
    EXPECT_EQ(canvas.pixelAt(2, 5), kRed);
    EXPECT_EQ(canvas.pixelAt(7, 5), kRed);
    EXPECT_EQ(canvas.pixelAt(5, 2), kRed);
    EXPECT_EQ(canvas.pixelAt(5, 7), kRed);
    EXPECT_EQ(canvas.pixelAt(5, 5), kTransparent);
    EXPECT_EQ(canvas.pixelAt(1, 5), kTransparent);
}

// The Ref keeps the bitmap alive after the helper pops its context, so the test can show that
// neither fill call reached it.
TEST(NSRectFillFunctions, WithoutACurrentContextNothingIsDrawnAnywhere) {
    Ref<CGContext> previous;
    {
        CurrentBitmap canvas(4, 4);
        previous = canvas.context;
        NSColor::colorWithRed(1, 0, 0, 1)->setFill();
    }
    ASSERT_FALSE(NSGraphicsContext::currentContext());
    NSRectFill(NSMakeRect(0, 0, 4, 4));
    NSFrameRect(NSMakeRect(0, 0, 4, 4));
    EXPECT_EQ(previous->pixelAt(1, 1), kTransparent);
}

}  // namespace
