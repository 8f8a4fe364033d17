/*
 * Implements the DemoProductTest fixture. SetUp stops a test unless the built product exists.
 * copyProduct clones the product into a folder whose name carries quotes and a command
 * substitution that would create the sentinel, then rewrites its bundle identifier. logged scans
 * the product's launch log under the fixture's data folder. TearDown force-terminates each pid
 * recorded through started() that the lookup still finds running.
 */
#include "tests/platform/system/DemoProduct.h"

#include <filesystem>
#include <sstream>

#include "platform/system/NSRunningApplication.h"
#include "tests/support/TestPaths.h"

namespace system_testing {

namespace fs = std::filesystem;

namespace {

std::string builtProduct() { return zrtest::buildDir() + "/tools/Velmo Pixo.app"; }

void replaceAll(std::string& text, const std::string& target, const std::string& replacement) {
    // The search resumes after the inserted replacement, so a replacement containing the target is
    // not matched again. For example, replacing "a" with "aa" in "a" continues searching at offset
    // 2 and stops.
    for (std::size_t at = text.find(target); at != std::string::npos; at = text.find(target, at + replacement.size())) {
        text.replace(at, target.size(), replacement);
    }
}

}  // namespace

void DemoProductTest::SetUp() {
    ASSERT_TRUE(fs::exists(builtProduct() + "/Contents/MacOS/VelmoPixo"))
        << "the demo product is not built at " << builtProduct() << " (target VelmoPixoBundle)";
}

void DemoProductTest::TearDown() {
    for (pid_t pid : started_) {
        if (Ref<NSRunningApplication> running = NSRunningApplication::runningApplicationWithProcessIdentifier(pid)) {
            running->forceTerminate();
        }
    }
}

std::string DemoProductTest::copyProduct(const std::string& name, const std::string& bundleIdentifier) {
    // The sentinel path sits inside $(touch …), so only a shell expanding this name would create
    // the file.
    const std::string applications = folder / (name + " 'apps' \"of\" $(touch " + sentinel() + ")");
    const std::string bundle = applications + "/Velmo Pixo.app";
    fs::create_directories(applications);
    fs::copy(builtProduct(), bundle, fs::copy_options::recursive);
    const std::string infoPlist = bundle + "/Contents/Info.plist";
    std::string info = readText(infoPlist);
    // Every occurrence of the default identifier string is replaced, which leaves the list
    // unchanged when the default is passed.
    replaceAll(info, "<string>com.velmo.Pixo</string>", "<string>" + bundleIdentifier + "</string>");
    writeText(infoPlist, info);
    return bundle;
}

bool DemoProductTest::logged(pid_t pid, const std::string& text) const {
    std::istringstream log(readText(folder / "data/com.velmo.Pixo/launches.log"));
    const std::string wanted = " pid=" + std::to_string(pid) + " " + text;
    for (std::string line; std::getline(log, line);) {
        // The line must end with " pid=<pid> <text>", which ignores the leading time. The space
        // and "pid=" anchor the number, so " pid=12 quit" does not match "t pid=112 quit".
        if (line.size() >= wanted.size() && line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace system_testing
