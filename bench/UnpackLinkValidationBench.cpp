// Checking the symbolic links of a package: time against the number of links, which must grow
// linearly. The archive is the worst case the old check met: a chain of deep links (each target
// thousands of components long, each resolving through the one before) and N links that all point
// at the chain's end. Each link is resolved once, so N links cost N short walks plus one walk of
// the chain, whatever N is; the reported complexity should read O(N).

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "installer/engine/PackageArchive.h"

namespace {

constexpr int kChainLength = 38;       // with a link onto its end: 39 hops, under the system's 40
constexpr int kDetourPairs = 800;      // "d/.." pairs: 1,600 components per chain link

void addEntry(zip_t* archive, const std::string& name, const std::string& content, mode_t mode) {
    void* copy = std::malloc(content.size() ? content.size() : 1);
    std::copy(content.begin(), content.end(), static_cast<char*>(copy));
    zip_source_t* source = zip_source_buffer(archive, copy, content.size(), 1);
    zip_int64_t index = name.back() == '/' ? zip_dir_add(archive, name.substr(0, name.size() - 1).c_str(), 0)
                                           : zip_file_add(archive, name.c_str(), source, 0);
    if (name.back() == '/') zip_source_free(source);
    if (index < 0 || zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                      static_cast<zip_uint32_t>(mode) << 16) != 0) {
        throw std::runtime_error("cannot add " + name + ": " + zip_strerror(archive));
    }
}

std::string makeArchive(int links) {
    std::string path = std::filesystem::temp_directory_path() /
                       ("bench-links-" + std::to_string(::getpid()) + "-" + std::to_string(links) + ".zip");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + path);
    const std::string app = "Velmo Pixo.app/";
    addEntry(archive, app, "", S_IFDIR | 0755);
    addEntry(archive, app + "d/", "", S_IFDIR | 0755);
    addEntry(archive, app + "c0", "d", S_IFLNK | 0777);
    std::string detour;
    for (int i = 0; i < kDetourPairs; ++i) detour += "d/../";
    for (int i = 1; i < kChainLength; ++i) {
        addEntry(archive, app + "c" + std::to_string(i), detour + "c" + std::to_string(i - 1), S_IFLNK | 0777);
    }
    std::string end = "c" + std::to_string(kChainLength - 1);
    for (int i = 0; i < links; ++i) addEntry(archive, app + "l" + std::to_string(i), end, S_IFLNK | 0777);
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
    return path;
}

void ValidateLinks(benchmark::State& state) {
    std::string path = makeArchive(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PackageArchive archive(path);
        benchmark::DoNotOptimize(archive.entries().data());
    }
    std::filesystem::remove(path);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ValidateLinks)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
