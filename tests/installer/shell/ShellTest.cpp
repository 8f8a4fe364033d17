/*
 * Prepares each installer shell test: one package server per suite serving the built package, held
 * after the headers, with the built installer bundle as the main bundle. User defaults come from
 * arguments that point at that server, its CA file and a temporary applications folder. Tests call
 * openMainWindow to instantiate the storyboard's initial controller, then drive and inspect it
 * with press, question and contentAs. TearDown first cancels any download still running, then runs
 * the base teardown, and only then drops the window, the main bundle and the defaults.
 */
#include "tests/installer/shell/ShellTest.h"

#include <filesystem>
#include <fstream>

#include "installer/engine/DownLoader.h"
#include "installer/engine/ProductConstants.h"
#include "installer/shell/Alert.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/NSStoryboard.h"
#include "tests/support/InstallerFonts.h"
#include "tests/support/TestPaths.h"

void ShellTest::SetUpTestSuite() {
    // The server lives in a static and is made only when absent, so the suite's tests share one
    // server and its built package.
    if (!server_) server_ = std::make_unique<PackageServer>(PackageServer::Options{.package = zrtest::buildDir() + "/tools/velmopixo.zip"});
}

void ShellTest::SetUp() {
    HeadlessApplicationTest::SetUp();
    // The mode is set again for every test because a test may change it, and a stalled download
    // keeps a run on the progress screen.
    server().setMode("stall-after-headers");
    registerInstallerFonts();
    std::filesystem::create_directories(applications);
    // A record an earlier test left failed at unpacking or launching would make a run resume.
    if (Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip()) record->failed = FailedReason::unknow;
    NSBundle::setMainBundle(NSBundle::bundleWithPath(NSString(zrtest::buildDir() + "/VelmoInstaller.app")));
    // Called last with no extras; a test wanting more "-Key value" pairs calls useSettings again,
    // which replaces these defaults wholesale.
    useSettings();
}

void ShellTest::TearDown() {
    // Cancelling serves the loop until the task has ended, so it must happen before the base
    // teardown.
    cancelCurrentDownload();
    HeadlessApplicationTest::TearDown();
    root_ = nullptr;
    NSBundle::setMainBundle(nullptr);
    NSUserDefaults::setStandardUserDefaults(nullptr);
}

void ShellTest::useSettings(const std::vector<std::string>& extra) {
    std::vector<NSString> arguments{"VelmoInstaller",
                                    "-VelmoPackageServer", NSString(server().baseURL()),
                                    "-VelmoTrustedCAFile", NSString(server().caFile().string()),
                                    "-VelmoApplicationsDirectory", NSString(applications),
                                    "-AppleLanguages", "(en)"};
    for (const std::string& argument : extra) arguments.emplace_back(argument);
    NSUserDefaults::setStandardUserDefaults(
        make<NSUserDefaults>(arguments, NSString(tmp / "config" + "/settings.plist")));
}

Ref<RootWindowController> ShellTest::openMainWindow() {
    Ref<NSObject> initial = NSStoryboard::mainStoryboard()->instantiateInitialController();
    EXPECT_TRUE(initial && initial->isKindOfClass(RootWindowController::staticClass()));
    // Kept in root_ so window() and content() can reach it, and so TearDown can release it.
    root_ = Ref<RootWindowController>(static_cast<RootWindowController*>(initial.get()));
    root_->showWindow(nullptr);
    drain();
    return root_;
}

Alert* ShellTest::question() const {
    NSWindow* sheet = window()->attachedSheet();
    NSResponder* shown = sheet ? sheet->contentViewController() : nullptr;
    // Yields null when no sheet is attached, or when the attached sheet's content is not an Alert.
    if (shown && shown->isKindOfClass(Alert::staticClass())) return static_cast<Alert*>(shown);
    return nullptr;
}

void ShellTest::press(NSView* view) {
    const NSRect bounds = view->bounds();
    // Clicks the middle of the bounds; for bounds (0, 0, 100, 30) that is (50, 15). drain then
    // delivers what the click set off.
    events.click(view, NSMakePoint(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2));
    drain();
}

void ShellTest::installFakeCopy() const {
    const std::filesystem::path product = std::filesystem::path(applications) / ProductConstants::productBundleName;
    std::filesystem::create_directories(product / "Contents");
    // An empty-dictionary Info.plist under Contents is enough for the folder to stand as an
    // installed copy.
    std::ofstream(product / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict/></plist>\n";
}

void ShellTest::cancelCurrentDownload() {
    Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
    Ref<NSURLSessionDataTask> task = record ? record->task() : nullptr;
    if (!task) return;
    task->cancel();
    // Waits for both the task to report Completed and the record to let go of it.
    EXPECT_TRUE(runUntil([&] { return task->state() == NSURLSessionTaskState::Completed && !record->task(); }));
}
