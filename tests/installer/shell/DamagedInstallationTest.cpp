// A damaged installation (a scene, a picture or a face missing from the bundle) shows what it can
// and says what is missing, once, instead of failing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "installer/shell/LoadingViewController.h"
#include "installer/shell/ScreenResources.h"
#include "installer/shell/ViewController.h"
#include "platform/foundation/NSBundle.h"
#include "tests/installer/shell/ShellTest.h"
#include "tests/support/TemporaryBundle.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Each test runs against a copy of the built installer's resources, so deleting or editing files
// changes only the copy.
class DamagedInstallationTest : public ShellTest {
protected:
    // The built bundle's resources in a bundle of the test's own, made the main bundle.
    void SetUp() override {
        ShellTest::SetUp();
        fs::copy(zrtest::buildDir() + "/VelmoInstaller.app/Contents/Resources", damaged.resources(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Making the copy the main bundle sends the screens' resource lookups to the copy.
        NSBundle::setMainBundle(damaged.bundle());
    }
    void removeScene(const std::string& identifier) const {
        const std::string path = damaged.resources() + "/Main.storyboard";
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        // The lazy [\s\S]*? spans line breaks but stops at the first </scene>, so only the named
        // scene's block is removed. The identifier goes into the pattern unescaped.
        const std::regex scene("<scene identifier=\"" + identifier + "\">[\\s\\S]*?</scene>");
        // The file was read in full on the line above, so truncating it here loses nothing.
        std::ofstream(path) << std::regex_replace(text.str(), scene, "");
    }
    TemporaryBundle damaged{"Main"};
};

TEST_F(DamagedInstallationTest, WithoutTheProgressSceneInstallReportsAndTheWelcomeScreenStays) {
    removeScene("loading");
    openMainWindow();
    ViewController* welcome = contentAs<ViewController>();
    ASSERT_TRUE(welcome);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Without the loading scene, pressing install must still print the download-start event, keep
    // the welcome screen and name the missing scene on stderr.
    press(welcome->installBtn());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("el:start_download\n"));
    EXPECT_EQ(welcome, contentAs<ViewController>());
    EXPECT_NE(std::string::npos, err.find("\"loading\"")) << err;
}

TEST_F(DamagedInstallationTest, AMissingSlidePictureLeavesTheSlideEmptyAndIsNamedOnce) {
    fs::remove(damaged.resources() + "/install_advertise_2.png");
    fs::remove(damaged.resources() + "/install_advertise_2@2x.png");
    openMainWindow();
    press(contentAs<ViewController>()->installBtn());
    LoadingViewController* progress = contentAs<LoadingViewController>();
    ASSERT_TRUE(progress);
    testing::internal::CaptureStderr();
    // Showing the same missing slide twice checks that the message is printed only once.
    progress->setAdvertiseIndex(2);
    progress->showSlide();
    progress->setAdvertiseIndex(2);
    progress->showSlide();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(progress->advertiseImageView()->image());
    EXPECT_FALSE(progress->functionLabel()->stringValue().isEmpty()) << "the texts still change";
    const std::string line = "image \"install_advertise_2\" cannot be loaded";
    ASSERT_NE(std::string::npos, err.find(line)) << err;
    EXPECT_EQ(std::string::npos, err.find(line, err.find(line) + 1)) << "said once: " << err;
}

TEST_F(DamagedInstallationTest, AMissingFaceFallsBackToTheSystemFontOfTheSameSizeAndIsNamedOnce) {
    testing::internal::CaptureStderr();
    // Two sizes of the same missing face each fall back at their own size, with a single message
    // for both.
    Ref<NSFont> first = ScreenResources::font("Poppins-Missing", 14);
    Ref<NSFont> second = ScreenResources::font("Poppins-Missing", 16);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(14, first->pointSize());
    EXPECT_DOUBLE_EQ(16, second->pointSize());
    const std::string line = "font \"Poppins-Missing\" cannot be loaded";
    ASSERT_NE(std::string::npos, err.find(line)) << err;
    EXPECT_EQ(std::string::npos, err.find(line, err.find(line) + 1)) << err;
}

}  // namespace
