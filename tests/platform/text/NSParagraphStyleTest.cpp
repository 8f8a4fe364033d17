/*
 * Checks the values of the shared default paragraph style and the copy rules of its mutable
 * subclass. Copying a mutable style yields an immutable snapshot that compares equal and hashes
 * alike. Later edits to the mutable style do not reach that snapshot, and copying the snapshot
 * returns the snapshot itself.
 */
#include <gtest/gtest.h>

#include "platform/text/NSMutableParagraphStyle.h"

namespace {

TEST(NSParagraphStyleValues, TheDefaultIsNaturalWordWrappingWithoutSpacingAndShared) {
    Ref<NSParagraphStyle> style = NSParagraphStyle::defaultParagraphStyle();
    EXPECT_EQ(style->alignment(), NSTextAlignmentNatural);
    EXPECT_EQ(style->lineBreakMode(), NSLineBreakByWordWrapping);
    EXPECT_EQ(style->lineSpacing(), 0);
    // The default is a single shared instance, so two calls return the same pointer.
    EXPECT_EQ(NSParagraphStyle::defaultParagraphStyle().get(), style.get());
}

TEST(NSParagraphStyleCopies, AMutableStyleCopiesToAnEqualImmutableOneThatKeepsItsValues) {
    Ref<NSMutableParagraphStyle> mutableStyle = NSParagraphStyle::defaultParagraphStyle()->mutableCopy();
    mutableStyle->setAlignment(NSTextAlignmentCenter);
    mutableStyle->setLineBreakMode(NSLineBreakByTruncatingTail);
    mutableStyle->setLineSpacing(3);
    EXPECT_FALSE(mutableStyle->isEqual(NSParagraphStyle::defaultParagraphStyle()));

    Ref<NSObject> copy = mutableStyle->copy();
    ASSERT_TRUE(copy->isMemberOfClass(NSParagraphStyle::staticClass()));
    EXPECT_TRUE(copy->isEqual(mutableStyle));
    EXPECT_EQ(copy->hash(), mutableStyle->hash());

    mutableStyle->setAlignment(NSTextAlignmentRight);
    EXPECT_EQ(static_cast<NSParagraphStyle*>(copy.get())->alignment(), NSTextAlignmentCenter);
    EXPECT_EQ(copy->copy().get(), copy.get());
}

}  // namespace
