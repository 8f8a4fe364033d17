/*
 * Checks NSImage encoding, loading by name or path, and drawing. Images come from bitmap contexts
 * filled here, either in one colour or in red over green halves, and TIFFRepresentation's data is
 * decoded back through CGImageSource. A fixture writes PNG files, some with @2x names, into a
 * temporary folder that it makes the main bundle, so imageNamed and imageWithContentsOfFile load
 * real files. The drawing tests then read the pixels of a CurrentBitmap, whose rows count from the
 * top while rects count from the bottom.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/graphics/CGImageSource.h"
#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSImage.h"
#include "tests/platform/graphics/GraphicsTesting.h"

using namespace graphics_testing;

namespace {

// A bitmap of one colour, or red over green halves when `color` is nil.
Ref<CGContext> solidBitmap(int width, int height, NSColor* color) {
    auto c = CGContext::bitmapContext(width, height);
    if (color) {
        CGContextSetFillColorWithColor(c, color->CGColor());
        CGContextFillRect(c, CGRectMake(0, 0, width, height));
    } else {
        CGContextSetRGBFillColor(c, 1, 0, 0, 1);
        // Red covers the upper half in bottom-up coordinates, from y height / 2 to height, and
        // green covers the lower half.
        CGContextFillRect(c, CGRectMake(0, height / 2.0, width, height / 2.0));
        CGContextSetRGBFillColor(c, 0, 1, 0, 1);
        CGContextFillRect(c, CGRectMake(0, 0, width, height / 2.0));
    }
    return c;
}

Ref<NSImage> redOverGreenImage(int width, int height) {
    // An NSSize of zero lets the image take its size from the pixels, as the 4 × 3 case below
    // expects.
    return make<NSImage>(CGBitmapContextCreateImage(solidBitmap(width, height, nullptr)).get(), NSSize{});
}

TEST(NSImageEncoding, TIFFRepresentationReadsBackThroughAnImageSource) {
    auto c = CGContext::bitmapContext(4, 3);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
    CGContextSetRGBFillColor(c, 0, 0, 1, 0.5);
    CGContextFillRect(c, CGRectMake(3, 2, 1, 1));
    auto image = make<NSImage>(CGBitmapContextCreateImage(c).get(), NSSize{});
    EXPECT_EQ(image->size(), NSMakeSize(4, 3));

    Ref<NSData> data = image->TIFFRepresentation();
    ASSERT_TRUE(data);
    Ref<CGImageSource> source = CGImageSourceCreateWithData(data);
    ASSERT_TRUE(source);
    EXPECT_EQ(CGImageSourceGetCount(source), 1u);
    Ref<CGImage> decoded = CGImageSourceCreateImageAtIndex(source, 0);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(CGImageGetWidth(decoded), 4u);
    EXPECT_EQ(CGImageGetHeight(decoded), 3u);
    // The red square was drawn at y 0, which is the bottom row, row 2 of 3, and the half-alpha
    // blue at (3, 2) comes back in the top row, row 0.
    EXPECT_EQ(decoded->pixelAt(0, 2), kRed);
    // A tolerance of 1 allows the half alpha to round to either side of 127.5.
    EXPECT_TRUE(PixelNear(decoded->pixelAt(3, 0), {0, 0, 255, 128}, 1));
    EXPECT_EQ(decoded->pixelAt(1, 1), kTransparent);
    EXPECT_FALSE(CGImageSourceCreateImageAtIndex(source, 1));

    // An image with a size but no pixels gives no data.
    EXPECT_FALSE(make<NSImage>(NSMakeSize(5, 5))->TIFFRepresentation());
}

TEST(NSImageEncoding, SourcesRefuseWhatIsNoPNG) {
    // A null input, empty data and bytes with some other header are all expected to give no
    // source.
    EXPECT_FALSE(CGImageSourceCreateWithData(nullptr));
    EXPECT_FALSE(CGImageSourceCreateWithData(make<NSData>()));
    EXPECT_FALSE(CGImageSourceCreateWithData(NSData::dataWithBytes("GIF89a, not a PNG", 17)));

    Ref<NSData> png = redOverGreenImage(4, 4)->TIFFRepresentation();
    // The test expects a source to be made from the first half of the encoded bytes, but no image
    // to be decoded from it.
    auto truncated = NSData::dataWithBytes(png->bytes(), png->length() / 2);
    Ref<CGImageSource> source = CGImageSourceCreateWithData(truncated);
    ASSERT_TRUE(source);
    EXPECT_FALSE(CGImageSourceCreateImageAtIndex(source, 0));
    EXPECT_FALSE(NSImage::imageWithData(truncated));
}

// A bundle folder with "dot.png" (2 × 2, red), "dot@2x.png" (4 × 4, green) and "badge@2x.png"
// (40 × 40, blue), made the main bundle for these tests.
class NSImageNamed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the folder name keeps runs that happen at the same time apart; the
        // string lives on the heap until TearDownTestSuite frees it.
        folder_ = new std::string(::testing::TempDir() + "graphics_bundle_" + std::to_string(::getpid()));
        std::filesystem::create_directories(*folder_);
        write(solidBitmap(2, 2, NSColor::colorWithRed(1, 0, 0, 1)), "dot.png");
        write(solidBitmap(4, 4, NSColor::colorWithRed(0, 1, 0, 1)), "dot@2x.png");
        write(solidBitmap(40, 40, NSColor::colorWithRed(0, 0, 1, 1)), "badge@2x.png");
        // imageNamed looks files up in the main bundle, so every test in this suite reads from
        // this folder.
        NSBundle::setMainBundle(NSBundle::bundleWithPath(*folder_));
    }
    static void TearDownTestSuite() {
        // The main bundle is cleared before its folder is deleted, so no later lookup points into
        // a folder that no longer exists.
        NSBundle::setMainBundle(nullptr);
        std::filesystem::remove_all(*folder_);
        delete folder_;
    }
    static void write(CGContext* bitmap, const std::string& name) {
        std::string error;
        ASSERT_TRUE(bitmap->writePNG(*folder_ + "/" + name, &error)) << error;
    }
    static std::string* folder_;
};
std::string* NSImageNamed::folder_ = nullptr;

// imageNamed is expected to return the same cached object for a name, to accept the name with or
// without ".png", and to give nil for a missing file.
TEST_F(NSImageNamed, SameNameSameObjectAndNilWhenMissing) {
    Ref<NSImage> dot = NSImage::imageNamed("dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(NSImage::imageNamed("dot"), dot);
    EXPECT_EQ(dot->name(), NSString("dot"));
    EXPECT_TRUE(NSImage::imageNamed("dot.png"));
    EXPECT_FALSE(NSImage::imageNamed("missing"));
}

// A @2x file counts two pixels per point, so the 40-pixel badge is 20 points whether it is loaded
// by name or by path.
TEST_F(NSImageNamed, SizeIsInPointsWhateverTheRepresentations) {
    EXPECT_EQ(NSImage::imageNamed("dot")->size(), NSMakeSize(2, 2));
    EXPECT_EQ(NSImage::imageNamed("badge")->size(), NSMakeSize(20, 20));
    Ref<NSImage> file =
        NSImage::imageWithContentsOfFile(NSString(*folder_).stringByAppendingPathComponent("badge@2x.png"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), NSMakeSize(20, 20));
    EXPECT_FALSE(NSImage::imageWithContentsOfFile(NSString(*folder_).stringByAppendingPathComponent("none.png")));
}

// A scale-1 canvas gets the 2 × 2 red file and a scale-2 canvas gets the 4 × 4 green @2x file,
// although both draw into the same 2 × 2-point rect.
TEST_F(NSImageNamed, DrawingPicksTheRepresentationForTheContextScale) {
    Ref<NSImage> dot = NSImage::imageNamed("dot");
    {
        CurrentBitmap canvas(2, 2, 1);
        dot->drawInRect(NSMakeRect(0, 0, 2, 2));
        EXPECT_EQ(canvas.pixelAt(1, 1), kRed);
    }
    {
        CurrentBitmap canvas(4, 4, 2);
        dot->drawInRect(NSMakeRect(0, 0, 2, 2));
        EXPECT_EQ(canvas.pixelAt(1, 1), kGreen);
    }
    Ref<CGImage> forTwoX = dot->CGImageForProposedRect(
        nullptr, NSGraphicsContext::graphicsContextWithCGContext(CGContext::bitmapContext(4, 4, 2), false));
    EXPECT_EQ(CGImageGetWidth(forTwoX), 4u);
}

TEST(NSImageDrawing, UprightInFlippedAndUnflippedContexts) {
    Ref<NSImage> image = redOverGreenImage(2, 2);
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "unflipped");
        // For the flipped case the CTM is also flipped by hand, so y runs downward, and the image
        // is expected to stay upright with red near the top row.
        CurrentBitmap canvas(10, 10, 1, flipped);
        if (flipped) {
            CGContextTranslateCTM(canvas.context, 0, 10);
            CGContextScaleCTM(canvas.context, 1, -1);
        }
        image->drawInRect(NSMakeRect(0, 0, 10, 10));
        EXPECT_EQ(canvas.pixelAt(5, 1), kRed);
        EXPECT_EQ(canvas.pixelAt(5, 8), kGreen);
    }
}

TEST(NSImageDrawing, FromRectOperationAndFraction) {
    Ref<NSImage> image = redOverGreenImage(2, 2);
    CurrentBitmap canvas(10, 10);
    // The top half of the image, in points from its bottom left, stretched over the whole bitmap.
    image->drawInRect(NSMakeRect(0, 0, 10, 10), NSMakeRect(0, 1, 2, 1), NSCompositingOperationSourceOver, 1);
    EXPECT_EQ(canvas.pixelAt(5, 8), kRed);

    // A zero fromRect means the whole image; Copy at fraction 0.5 replaces the red row with green
    // at alpha 128, and the context's blend mode is expected to be back at normal afterwards.
    image->drawInRect(NSMakeRect(0, 0, 10, 10), NSRect{}, NSCompositingOperationCopy, 0.5);
    EXPECT_TRUE(PixelNear(canvas.pixelAt(5, 8), {0, 255, 0, 128}));
    EXPECT_EQ(CGContextGetBlendMode(canvas.context), kCGBlendModeNormal);

    // The 2 × 2-point image at (8, 8) fills x 8 to 10 and y 8 to 10, which are the top two rows:
    // red in row 0 and green in row 1.
    image->drawAtPoint(NSMakePoint(8, 8), NSRect{}, NSCompositingOperationCopy, 1);
    EXPECT_EQ(canvas.pixelAt(9, 0), kRed);
    EXPECT_EQ(canvas.pixelAt(8, 1), kGreen);
}

// lockFocus makes a context over the image current, and unlockFocus brings back the one that was
// current before.
TEST(NSImageDrawing, LockFocusDrawsIntoTheImage) {
    CurrentBitmap outer(1, 1);
    auto image = make<NSImage>(NSMakeSize(10, 10));
    image->lockFocus();
    EXPECT_NE(NSGraphicsContext::currentContext()->CGContext(), outer.context.get());
    NSColor::colorWithRed(1, 0, 0, 1)->setFill();
    NSRectFill(NSMakeRect(0, 0, 10, 5));
    image->unlockFocus();
    EXPECT_EQ(NSGraphicsContext::currentContext()->CGContext(), outer.context.get());

    Ref<CGImage> pixels = image->CGImageForProposedRect(nullptr, nullptr);
    // The 10-point image comes back 20 pixels wide, so lockFocus drew at two pixels per point; the
    // fill over y 0 to 5 points lands in rows 10 to 19, counted from the top.
    ASSERT_EQ(CGImageGetWidth(pixels), 20u);
    EXPECT_EQ(pixels->pixelAt(5, 15), kRed);
    EXPECT_EQ(pixels->pixelAt(5, 5), kTransparent);
    EXPECT_EQ(image->size(), NSMakeSize(10, 10));
}

}  // namespace
