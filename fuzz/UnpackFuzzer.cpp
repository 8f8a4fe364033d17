// The package archive as it comes from the network: read, checked and unpacked into a scratch
// applications folder that already holds an installed copy and links that leave it. Whatever the
// archive holds, the unpacking is refused or succeeds, and nothing is written outside the folder:
// no file beside it, no link in it that resolves outside it (the links planted as the installed
// state excepted), no staging folder left behind.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "fuzz/FuzzCheck.h"
#include "installer/engine/PackageArchive.h"
#include "installer/engine/PackageUnpacker.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path root, archive, applications, outside;
};

const Scratch& scratch() {
    static const Scratch folders = [] {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path root = base / ("fuzz-unpack-" + std::to_string(::getpid()));
        fs::create_directories(root);
        root = fs::canonical(root);
        // Removed when the run ends (a crash keeps it, with the state that failed).
        static fs::path removeAtExit = root;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(removeAtExit, ignored);
        });
        return Scratch{root, root / "velmopixo.zip", root / "Applications", root / "outside"};
    }();
    return folders;
}

// Links of the installed state that point outside: a package link must not resolve through them.
const std::set<std::string> plantedLinks = {"L", "Velmo Pixo.app/Contents/Old"};

void plantInstalledCopy(const Scratch& s) {
    fs::remove_all(s.applications);
    fs::remove_all(s.outside);
    fs::create_directories(s.applications / "Velmo Pixo.app/Contents");
    fs::create_directories(s.outside);
    std::ofstream(s.applications / "Velmo Pixo.app/Contents/Info.plist") << "<plist>installed</plist>";
    fs::create_directory_symlink("../outside", s.applications / "L");
    fs::create_directory_symlink("../../../outside", s.applications / "Velmo Pixo.app/Contents/Old");
}

bool inside(const fs::path& path, const fs::path& folder) {
    auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

void checkNothingEscaped(const Scratch& s) {
    for (const auto& entry : fs::directory_iterator(s.root)) {
        FUZZ_CHECK(entry.path() == s.archive || entry.path() == s.applications || entry.path() == s.outside,
                   ("nothing is written beside the applications folder: " + entry.path().string()).c_str());
    }
    FUZZ_CHECK(fs::is_empty(s.outside), "nothing is written through a link");
    for (const auto& entry : fs::directory_iterator(s.applications)) {
        FUZZ_CHECK(!entry.path().filename().string().starts_with(".velmo-unpack-"), "no staging folder is left");
    }
    for (auto it = fs::recursive_directory_iterator(s.applications); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_symlink()) continue;
        std::string relative = it->path().lexically_relative(s.applications).string();
        if (plantedLinks.count(relative)) continue;
        std::error_code error;
        fs::path resolved = fs::weakly_canonical(it->path(), error);
        if (error) continue;  // a cycle or a chain too long: the system resolves it nowhere
        FUZZ_CHECK(inside(resolved, s.applications),
                   ("a link stays inside the applications folder: " + relative + " -> " + resolved.string()).c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Scratch& s = scratch();
    plantInstalledCopy(s);
    std::ofstream(s.archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        PackageUnpacker::unpack(s.archive, s.applications, 1);
    } catch (const PackageArchiveError&) {
    } catch (const std::system_error&) {
    }
    checkNothingEscaped(s);
    return 0;
}
