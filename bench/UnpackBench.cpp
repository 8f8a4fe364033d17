// Unpacks one package archive with the installer's unpacker (checked as a whole, inflated in
// parallel into a staging folder, moved into place) and reports the time and the process's peak
// resident memory, which must not grow with the archive. bench/unpack_bench.sh makes the archive
// and runs this next to `bsdtar -xf` and `unzip -q`.
//
// Environment: ZR_BENCH_ARCHIVE (the zip), ZR_BENCH_DESTINATION (an empty folder to unpack into).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "installer/engine/PackageUnpacker.h"

namespace {

void UnpackPackage(benchmark::State& state) {
    const std::string archive = benchEnvironment("ZR_BENCH_ARCHIVE");
    const std::string destination = benchEnvironment("ZR_BENCH_DESTINATION");
    if (archive.empty() || destination.empty()) {
        state.SkipWithError("set ZR_BENCH_ARCHIVE and ZR_BENCH_DESTINATION; see bench/unpack_bench.sh");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(destination);
        std::filesystem::create_directories(destination);
        state.ResumeTiming();
        try {
            PackageUnpacker::unpack(archive, destination);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(archive)));
    recordPeakResidentMemory(state);
}

BENCHMARK(UnpackPackage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
