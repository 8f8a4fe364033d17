/*
 * Loads each installer picture from the source tree's bundle resources at 1x and at @2x through
 * the NSImage wrapper. For both files it checks the size in points and that the bitmap has points
 * times scale pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/NSImage.h"
#include "tests/support/TestPaths.h"

// The screens' pictures, as the image loader reads them from the installer's resources: each at
// 1x and 2x, with the size in points the layouts are made for.

namespace {

struct Picture {
    const char* name;
    CGFloat width;
    CGFloat height;
};

class BundleImage : public ::testing::TestWithParam<Picture> {};

TEST_P(BundleImage, LoadsAtBothScalesWithItsSizeInPoints) {
    const Picture picture = GetParam();
    for (int scale : {1, 2}) {
        const std::string path = zrtest::sourceDir() + "/installer/resources/bundle/" + picture.name +
                                 (scale == 2 ? "@2x" : "") + ".png";
        const Ref<NSImage> image = NSImage::imageWithContentsOfFile(path);
        ASSERT_TRUE(image) << path;
        EXPECT_EQ(image->size(), NSMakeSize(picture.width, picture.height)) << path;
        const Ref<CGImage> bitmap = image->CGImageForProposedRect(nullptr, nullptr);
        ASSERT_TRUE(bitmap) << path;
        // For example, install_advertise_1 at scale 2 must be 800 by 450 pixels while its size
        // stays 400 by 225 points.
        EXPECT_EQ(bitmap->width(), static_cast<std::size_t>(picture.width * scale)) << path;
        EXPECT_EQ(bitmap->height(), static_cast<std::size_t>(picture.height * scale)) << path;
    }
}

// Each picture's name becomes its test name, so it must contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, BundleImage,
                         ::testing::Values(Picture{"welcome_artwork", 280, 280},
                                           Picture{"install_advertise_1", 400, 225},
                                           Picture{"install_advertise_2", 400, 225},
                                           Picture{"install_advertise_3", 400, 225},
                                           Picture{"install_advertise_4", 400, 225}),
                         [](const ::testing::TestParamInfo<Picture>& p) { return std::string(p.param.name); });

}  // namespace
