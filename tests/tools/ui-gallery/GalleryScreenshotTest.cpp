/*
 * Runs the built gallery as a separate process with the variables in kNoDisplay removed. The tests
 * check its screenshots against golden images, the error it prints without a display, and its
 * usage errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/tools/ui-gallery/GalleryProcess.h"
#include "tests/support/GoldenImage.h"

namespace {

// The environment of a machine without a display, whatever the test runs on.
const std::map<std::string, std::optional<std::string>> kNoDisplay{
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
    {"ZR_BACKEND", std::nullopt}, {"ZR_SCALE", std::nullopt}};

// A per-process name in the temporary directory, for example gallery-1234.png for process 1234.
std::string temporaryPNG(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".png")).string();
}

TEST(GalleryScreenshot, RendersTheWholeWindowAsItsGoldenImage) {
    const std::string path = temporaryPNG("gallery");
    const auto outcome = gallery_process::run({"--screenshot", path}, kNoDisplay);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    Ref<CGImage> shot = golden::readPNG(path);
    // Removed before the assertion, so that a failed check leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(shot) << "no PNG at " << path;
    // The 900 × 600 content under the 28-point title bar.
    EXPECT_EQ(shot->width(), 900u);
    EXPECT_EQ(shot->height(), 628u);
    EXPECT_TRUE(golden::matchesGolden(shot, "gallery"));
}

// The installer's alert sheets (one is up when the window opens) and controls, each in a window of
// its own.
TEST(GalleryScreenshot, TheAlertsAndControlsWindowsRenderAsTheirGoldenImages) {
    for (const char* name : {"alerts", "controls"}) {
        // Tags each failure with the window's name.
        SCOPED_TRACE(name);
        const std::string path = temporaryPNG(name);
        const auto outcome = gallery_process::run({"--show", name, "--screenshot", path}, kNoDisplay);
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        Ref<CGImage> shot = golden::readPNG(path);
        std::filesystem::remove(path);
        ASSERT_TRUE(shot) << "no PNG at " << path;
        EXPECT_EQ(shot->width(), 900u);
        EXPECT_EQ(shot->height(), 628u);
        EXPECT_TRUE(golden::matchesGolden(shot, name));
    }
}

TEST(GalleryScreenshot, WithoutADisplayTheWindowFailsAndSaysWhatToDo) {
    const auto outcome = gallery_process::run({}, kNoDisplay);
    // Exit status 1 for a missing display, which differs from the usage status 2 checked below.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("no display"), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("ZR_BACKEND=headless"), std::string::npos) << outcome.errors;
}

TEST(GalleryScreenshot, RejectsAScreenshotWithoutAFileAndUnknownArguments) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--screenshot"}, std::vector<std::string>{"--bogus"},
          std::vector<std::string>{"--show", "nowhere"}}) {
        const auto outcome = gallery_process::run(arguments, kNoDisplay);
        // Each of these argument lists must end with status 2; the first argument in the message
        // names the case.
        EXPECT_EQ(outcome.status, 2) << arguments.front();
        EXPECT_NE(outcome.errors.find("usage: ui-gallery"), std::string::npos) << outcome.errors;
    }
}

}  // namespace
