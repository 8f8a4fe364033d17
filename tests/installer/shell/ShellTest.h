#pragma once

// The installer's window in the test process: the built installer's bundle as the main bundle
// (its storyboard, string tables, faces and pictures), the shipped faces registered, settings of
// the test's own (an applications folder and a data folder in a temporary folder, a package
// server of the suite's own), English unless a test names another language, on the headless
// backend with the manual clock.

#include <memory>
#include <string>
#include <vector>

#include "installer/shell/RootWindowController.h"
#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/PackageServer.h"

class ShellTest : public HeadlessApplicationTest {
protected:
    // The local package server serving the built package, shared by the suite's tests; every
    // test starts with it holding the download after the headers ("stall-after-headers"), so that
    // a run stays on the progress screen until the test says otherwise.
    static void SetUpTestSuite();
    static PackageServer& server() { return *server_; }

    void SetUp() override;
    void TearDown() override;

    // Replaces the standard user defaults with the test's settings plus "-Key value" `extra`.
    void useSettings(const std::vector<std::string>& extra = {});
    // The main storyboard's window with the welcome screen, shown and key.
    Ref<RootWindowController> openMainWindow();
    NSWindow* window() const { return root_->window(); }
    // The window's content view controller.
    NSResponder* content() const { return window()->contentViewController(); }
    template <class Controller>
    Controller* contentAs() const {
        NSResponder* shown = content();
        return shown && shown->isKindOfClass(Controller::staticClass()) ? static_cast<Controller*>(shown) : nullptr;
    }
    // The sheet attached to the window, when it is one of the installer's questions.
    class Alert* question() const;
    // Presses a view's centre.
    void press(NSView* view);
    // An installed copy of the product in the test's applications folder.
    void installFakeCopy() const;
    // Ends the download of the current record, if any, and serves the loop until it has ended.
    void cancelCurrentDownload();

    testing_system::TemporaryDirectory tmp;
    testing_system::ScopedEnvironment dataHome{"XDG_DATA_HOME", tmp / "data"};
    testing_system::ScopedEnvironment configHome{"XDG_CONFIG_HOME", tmp / "config"};
    const std::string applications = tmp / "Applications";

private:
    static inline std::unique_ptr<PackageServer> server_;
    Ref<RootWindowController> root_;
};
