/*
 * Checks font lookup by exact name, the signs of the metrics and how they scale with point size,
 * equality and hashing by face and size, the fallback to the system face, and refused registration
 * of a missing file or a file that is not a font. The parameterized suite runs its two tests once
 * for each of three bundled faces. The fixture registers the bundled folder before each run,
 * because lookup by name finds only registered faces. The other tests call registerBundledFonts
 * themselves or reach it through bundledFont.
 */
#include <gtest/gtest.h>

#include "platform/text/NSFont.h"
#include "tests/platform/text/TextTesting.h"

using namespace text_testing;

namespace {

class BundledFace : public ::testing::TestWithParam<const char*> {
protected:
    // The registration runs once per test program, so every SetUp after the first only checks that
    // it succeeded.
    void SetUp() override { registerBundledFonts(); }
};

TEST_P(BundledFace, ResolvesByItsPostScriptName) {
    Ref<NSFont> font = NSFont::fontWithName(GetParam(), 14);
    ASSERT_TRUE(font);
    // The requested name comes back unchanged as fontName, and all three faces report one family.
    EXPECT_EQ(font->fontName(), NSString(GetParam()));
    EXPECT_EQ(font->familyName(), NSString("Poppins"));
    EXPECT_EQ(font->pointSize(), 14);
}

TEST_P(BundledFace, MetricsScaleWithTheSizeAndHaveTheNativeSigns) {
    Ref<NSFont> small = NSFont::fontWithName(GetParam(), 10), large = NSFont::fontWithName(GetParam(), 30);
    ASSERT_TRUE(small && large);
    EXPECT_GT(small->ascender(), 0);
    EXPECT_LT(small->descender(), 0);
    EXPECT_GE(small->leading(), 0);
    // Cap height lies between x-height and ascender, and the descender is negative because it
    // measures downward from the baseline.
    EXPECT_GT(small->capHeight(), small->xHeight());
    EXPECT_GT(small->xHeight(), 0);
    EXPECT_LT(small->capHeight(), small->ascender());
    // 30 pt is 3 × 10 pt, so each metric must scale exactly: a 10 pt ascender of 10.5 must read
    // 31.5 at 30 pt.
    EXPECT_DOUBLE_EQ(large->ascender(), 3 * small->ascender());
    EXPECT_DOUBLE_EQ(large->descender(), 3 * small->descender());
    EXPECT_DOUBLE_EQ(large->capHeight(), 3 * small->capHeight());
}

// Each name listed here becomes one instance of both parameterized tests above.
INSTANTIATE_TEST_SUITE_P(Poppins, BundledFace, ::testing::Values("Poppins-Regular", "Poppins-Medium", "Poppins-SemiBold"));

TEST(NSFontLookup, TheThreeFacesAreDifferentFaces) {
    Ref<NSFont> regular = bundledFont("Poppins-Regular", 14), medium = bundledFont("Poppins-Medium", 14),
                semiBold = bundledFont("Poppins-SemiBold", 14);
    // These faces have the same size and family but different weights, so equality must take the
    // face into account.
    EXPECT_FALSE(regular->isEqual(medium));
    EXPECT_FALSE(medium->isEqual(semiBold));
}

TEST(NSFontLookup, AnUnknownNameAnswersNilAndTheFallbackIsTheSystemFaceOfTheSameSize) {
    registerBundledFonts();
    EXPECT_FALSE(NSFont::fontWithName("Poppins-Nonexistent", 14));
    EXPECT_FALSE(NSFont::fontWithName("poppins-semibold", 14));  // names are exact

    // An unknown name falls back to the system face at the requested size, while a known name
    // resolves to the bundled face as fontWithName would.
    Ref<NSFont> fallback = NSFont::fontWithNameOrSystem("Poppins-Nonexistent", 17);
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->isEqual(NSFont::systemFontOfSize(17)));
    EXPECT_TRUE(NSFont::fontWithNameOrSystem("Poppins-Medium", 17)->isEqual(bundledFont("Poppins-Medium", 17)));
}

TEST(NSFontLookup, SystemFontsAreTheSansFaceRegularAndBold) {
    Ref<NSFont> system = NSFont::systemFontOfSize(13), bold = NSFont::boldSystemFontOfSize(13);
    EXPECT_EQ(system->familyName(), bold->familyName());
    EXPECT_NE(system->fontName(), bold->fontName());
    EXPECT_TRUE(NSFont::labelFontOfSize(13)->isEqual(system));
    // A size of 0 asks for the default, so the font reports systemFontSize rather than 0.
    EXPECT_EQ(NSFont::systemFontOfSize(0)->pointSize(), NSFont::systemFontSize);
}

TEST(NSFontIdentity, EqualFontsAreTheSameFaceAtTheSameSize) {
    Ref<NSFont> a = bundledFont("Poppins-Medium", 12), b = bundledFont("Poppins-Medium", 12);
    // The two lookups give distinct objects, yet equality and hash follow face and size. copy
    // hands back the very same object.
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(bundledFont("Poppins-Medium", 13)));
    EXPECT_EQ(a->copy().get(), a.get());
    // The description is the PostScript name, then the size with two decimals, then " pt.".
    EXPECT_EQ(a->description(), "Poppins-Medium 12.00 pt.");
}

TEST(NSFontRegistration, AMissingPathOrAFileThatIsNoFontIsRefusedWithItsPath) {
    Ref<NSError> error;
    EXPECT_FALSE(CTFontManagerRegisterFontsForURL(NSURL::fileURLWithPath("/nonexistent/Fonts/X.ttf"),
                                                  kCTFontManagerScopeProcess, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kCTFontManagerErrorFileNotFound);
    EXPECT_EQ(error->filePath(), NSString("/nonexistent/Fonts/X.ttf"));

    // The error is reset so the next assertion passes only if the second call sets it again.
    error = nullptr;
    const std::string licence = bundledFontsFolder() + "/OFL.txt";
    EXPECT_FALSE(CTFontManagerRegisterFontsForURL(NSURL::fileURLWithPath(licence), kCTFontManagerScopeProcess, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kCTFontManagerErrorUnrecognizedFormat);
}

}  // namespace
