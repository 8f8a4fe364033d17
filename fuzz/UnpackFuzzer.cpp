// The package archive as it comes from the network: read, checked and unpacked into a scratch
// applications folder that already holds an installed copy and links that leave it. Whatever the
// archive holds, the unpacking is refused or succeeds, and nothing is written outside the folder:
// no file beside it, no link in it that resolves outside it (the links planted as the installed
// state excepted), no staging folder left behind. Unpacking it a second time, with the archive
// first handed in two parts to the unpacking that runs while a package downloads, gives the same
// outcome: the same refusal, or the same folder.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <system_error>

#include "fuzz/FuzzCheck.h"
#include "installer/engine/PackageArchive.h"
#include "installer/engine/PackageEarlyUnpacker.h"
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

// Everything in the folder: relative path -> kind, content or target, and mode.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::file_status status = it->symlink_status();
        std::string value = std::to_string(static_cast<unsigned>(status.permissions())) + ":";
        if (fs::is_symlink(status)) {
            value += "link:" + fs::read_symlink(it->path()).string();
        } else if (fs::is_regular_file(status)) {
            std::ifstream file(it->path(), std::ios::binary);
            value += "file:" + std::string(std::istreambuf_iterator<char>(file), {});
        } else {
            value += "folder";
        }
        tree[it->path().lexically_relative(folder).string()] = value;
    }
    return tree;
}

// The message without what differs from one unpacking to the next: the staging folder's random
// name, and the free space and the space still needed (less with files unpacked early).
std::string withoutStagingNames(std::string message) {
    static const std::regex staging(R"(\.velmo-unpack-[A-Za-z0-9]{6})");
    static const std::regex sizes(R"(unpacks to [0-9]+ bytes, but only [0-9]+ are free)");
    return std::regex_replace(std::regex_replace(message, staging, "STAGING"), sizes, "does not fit");
}

// "" when the archive was unpacked, else what refused it.
std::string unpack(const Scratch& s, PackageEarlyUnpacker::Result early = {}) {
    try {
        PackageUnpacker::unpack(s.archive, s.applications, 1, std::move(early));
        return "";
    } catch (const PackageArchiveError& error) {
        return withoutStagingNames(error.what());
    } catch (const std::system_error& error) {
        return withoutStagingNames(error.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Scratch& s = scratch();
    plantInstalledCopy(s);
    std::ofstream(s.archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string refusal = unpack(s);
    checkNothingEscaped(s);
    const auto unpacked = snapshot(s.applications);

    plantInstalledCopy(s);
    PackageEarlyUnpacker early(s.archive, s.applications);
    early.bytesWritten(size / 2);
    early.waitUntilIdle();
    early.bytesWritten(size);
    early.waitUntilIdle();
    const std::string refusalAfterEarly = unpack(s, early.finish());
    checkNothingEscaped(s);
    FUZZ_CHECK(refusalAfterEarly == refusal, ("the same refusal after early unpacking: \"" + refusal + "\" and \"" +
                                              refusalAfterEarly + "\"").c_str());
    FUZZ_CHECK(snapshot(s.applications) == unpacked, "the same folder after early unpacking");
    return 0;
}
