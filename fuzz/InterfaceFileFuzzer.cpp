// Interface files and storyboards, as a bundle's resources hold them: read and checked, then
// every object they describe made on the headless backend. A file is either made or refused with
// an InterfaceFileError that names the file; nothing else may escape.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <pugixml.hpp>

#include "fuzz/FuzzCheck.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/InterfaceFileError.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSNib.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSViewController.h"
#include "platform/ui/NSWindow.h"

namespace fs = std::filesystem;

namespace {

// A scratch bundle whose resources hold the input as "Fuzz.storyboard" and "Fuzz.interface".
const fs::path& resources() {
    static const fs::path folder = [] {
        static const fs::path root = fs::temp_directory_path() / ("fuzz-interface-" + std::to_string(::getpid()));
        fs::path path = root / "Fuzz.bundle/Contents/Resources";
        fs::create_directories(path);
        // Removed when the run ends (a crash keeps it, with the files that failed).
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        });
        return path;
    }();
    return folder;
}

void write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
}

void expectFileError(const InterfaceFileError& error, const fs::path& path) {
    FUZZ_CHECK(error.file() == path.string(), "a loading failure names the file");
}

void makeStoryboard(const std::uint8_t* data, std::size_t size) {
    Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString(resources().parent_path().parent_path().string()));
    FUZZ_CHECK(bundle, "the scratch bundle opens");
    Ref<NSStoryboard> storyboard = NSStoryboard::storyboardWithName("Fuzz", bundle.get());
    FUZZ_CHECK(storyboard, "the scratch storyboard is found");
    (void)storyboard->instantiateApplicationDelegate();
    (void)storyboard->instantiateInitialController();
    // Every scene the file names, found the way a reader would.
    pugi::xml_document xml;
    if (!xml.load_buffer(data, size)) return;
    for (pugi::xml_node scene : xml.document_element().children("scene")) {
        (void)storyboard->instantiateControllerWithIdentifier(NSString(scene.attribute("identifier").value()));
    }
}

void closeWindows() {
    for (const auto& window : NSApp()->windows()) window->close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    NSApp()->setBackend(std::make_shared<HeadlessBackend>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fs::path storyboard = resources() / "Fuzz.storyboard";
    fs::path interface = resources() / "Fuzz.interface";
    write(storyboard, data, size);
    write(interface, data, size);
    try {
        makeStoryboard(data, size);
    } catch (const InterfaceFileError& error) {
        expectFileError(error, storyboard);
    }
    closeWindows();
    try {
        Ref<NSNib> nib = NSNib::nibWithContentsOfFile(NSString(interface.string()));
        FUZZ_CHECK(nib, "a file that reads makes a nib");
        auto owner = make<NSViewController>();
        (void)nib->instantiateWithOwner(owner.get());
    } catch (const InterfaceFileError& error) {
        expectFileError(error, interface);
    }
    closeWindows();
    return 0;
}
