#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/tools/ui-gallery/GalleryProcess.h"
#include "tests/support/GoldenImage.h"
#include "tests/tools/ui-gallery/XvfbDisplay.h"

namespace {

struct ScaleCase {
    const char* name;
    int scale;
};

class RealWindow : public ::testing::TestWithParam<ScaleCase> {
protected:
    std::string temporaryPNG(const std::string& name) const {
        return (std::filesystem::temp_directory_path() /
                (name + "-" + GetParam().name + "-" + std::to_string(::getpid()) + ".png"))
            .string();
    }
};

// In sanitized builds the leak check is off for the windowed run only: SDL loads the X11 client
// libraries at start and unloads them in SDL_Quit, and the few blocks they keep until then are
// reported from a module that is gone, so no library-scoped suppression can name them. The
// headless runs keep the check.
std::string asanOptionsWithoutLeakCheck() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    return (inherited && *inherited ? std::string(inherited) + ":" : std::string()) + "detect_leaks=0";
}

// The gallery on a real SDL window under a virtual X server: its first frame, read back from the
// window, is the frame the headless backend renders, at the device scale ZR_SCALE asks for.
TEST_P(RealWindow, ShowsTheFrameTheHeadlessBackendRenders) {
    if (XvfbDisplay::program().empty()) {
        GTEST_SKIP() << "Xvfb is not installed, so no real window can be opened (scripts/deps installs xvfb)";
    }
    XvfbDisplay server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;

    const std::string scale = std::to_string(GetParam().scale);
    const std::string windowShot = temporaryPNG("window"), headlessShot = temporaryPNG("headless");
    const auto onWindow = gallery_process::run(
        {"--window-screenshot", windowShot},
        {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
         {"ZR_BACKEND", std::nullopt}, {"ZR_SCALE", scale},
         {"ASAN_OPTIONS", asanOptionsWithoutLeakCheck()}});
    ASSERT_EQ(onWindow.status, 0) << onWindow.errors;
    const auto headless = gallery_process::run(
        {"--screenshot", headlessShot},
        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"ZR_BACKEND", std::nullopt}, {"ZR_SCALE", scale}});
    ASSERT_EQ(headless.status, 0) << headless.errors;

    Ref<CGImage> shown = golden::readPNG(windowShot);
    Ref<CGImage> rendered = golden::readPNG(headlessShot);
    std::filesystem::remove(windowShot);
    std::filesystem::remove(headlessShot);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(shown->width(), 900u * static_cast<unsigned>(GetParam().scale));
    EXPECT_TRUE(golden::imagesAgree(rendered, shown, std::string("real-window-") + GetParam().name,
                                    golden::Tolerance{2, 0.0}));
}

INSTANTIATE_TEST_SUITE_P(Scales, RealWindow, ::testing::Values(ScaleCase{"1x", 1}, ScaleCase{"2x", 2}),
                         [](const ::testing::TestParamInfo<ScaleCase>& testCase) { return testCase.param.name; });

}  // namespace
