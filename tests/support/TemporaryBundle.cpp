/*
 * Builds a throwaway application bundle under gtest's temporary directory, writes its Info.plist
 * and makes it the main bundle. The destructor clears the main bundle and deletes the whole
 * folder. write and writeImage put resource files into Contents/Resources.
 */
#include "tests/support/TemporaryBundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/graphics/CGContext.h"

TemporaryBundle::TemporaryBundle(const std::string& mainStoryboard) {
    // The process id plus a counter shared by every instance keeps the folders of repeated bundles
    // in one process and of parallel test processes apart.
    static std::atomic<int> counter{0};
    folder_ = ::testing::TempDir() + "interface_files_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) +
              "/Nib.app";
    resources_ = folder_ + "/Contents/Resources";
    std::filesystem::create_directories(resources_);
    std::string info = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>CFBundleIdentifier</key><string>com.velmo.nibtest</string>";
    if (!mainStoryboard.empty()) info += "<key>NSMainStoryboardFile</key><string>" + mainStoryboard + "</string>";
    std::ofstream(folder_ + "/Contents/Info.plist") << info << "</dict></plist>\n";
    bundle_ = NSBundle::bundleWithPath(folder_);
    NSBundle::setMainBundle(bundle_);
}

TemporaryBundle::~TemporaryBundle() {
    NSBundle::setMainBundle(nullptr);
    // Removes the per-bundle parent folder, not just Nib.app, so nothing of this bundle is left
    // behind.
    std::filesystem::remove_all(std::filesystem::path(folder_).parent_path());
}

std::string TemporaryBundle::write(const std::string& name, const std::string& text) const {
    const std::string path = resources_ + "/" + name;
    std::ofstream(path) << text;
    return path;
}

void TemporaryBundle::writeImage(const std::string& name, int points) const {
    Ref<CGContext> bitmap = CGContext::bitmapContext(points, points);
    // An opaque fill over the whole square.
    CGContextSetRGBFillColor(bitmap, 0, 0.5, 1, 1);
    CGContextFillRect(bitmap, CGRectMake(0, 0, points, points));
    std::string error;
    EXPECT_TRUE(bitmap->writePNG(resources_ + "/" + name + ".png", &error)) << error;
}
