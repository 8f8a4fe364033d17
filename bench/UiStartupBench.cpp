// Start to first frame: the time from starting a program until its first frame is on a real SDL
// window, versus a bare SDL + cairo program showing one filled window (bench_bare_sdl_window):
// - the gallery (ui-gallery --quit-after-first-frame: fonts, storyboard, views, layout, drawing);
// - the installer (VelmoInstaller in its window, up to its welcome screen's first frame, which it
//   reports with ZR_REPORT_FIRST_FRAME): settings, analytics, storyboard, faces, pictures.
// Needs a display (bench/ui_bench.sh runs it under Xvfb). Prints the times and the lines
// `ratio=<gallery / bare>` (target at most 2) and `installer_ratio=<installer / bare>` (target at
// most 1.5), best of five runs each.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BestTimes.h"
#include "bench/DisplayPresent.h"
#include "bench/InstallerWindowRun.h"
#include "bench/ProgramRun.h"

namespace {

// Seconds from starting `program` until the first line on its standard output; the program must
// then end by itself with status 0.
double secondsToFirstLine(const std::string& program, const std::vector<std::string>& arguments) {
    ProgramRun run(program, arguments);
    const double seconds = run.secondsUntilLine("");
    if (run.wait() != 0) throw std::runtime_error(program + " did not end well after its first frame");
    return seconds;
}

void measure(benchmark::State& state, const std::function<double()>& secondsOfOneStart) {
    for (auto _ : state) {
        try {
            state.SetIterationTime(secondsOfOneStart());
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            return;
        }
    }
}

void BM_StartToFirstFrameOfTheGallery(benchmark::State& state) {
    measure(state, [] { return secondsToFirstLine(ZR_GALLERY_PROGRAM, {"--quit-after-first-frame"}); });
}
BENCHMARK(BM_StartToFirstFrameOfTheGallery)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrameOfTheInstaller(benchmark::State& state) {
    measure(state, [] { return InstallerWindowRun().secondsToFirstFrame(); });
}
BENCHMARK(BM_StartToFirstFrameOfTheInstaller)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrameOfBareSdlAndCairo(benchmark::State& state) {
    measure(state, [] { return secondsToFirstLine(ZR_BARE_SDL_PROGRAM, {}); });
}
BENCHMARK(BM_StartToFirstFrameOfBareSdlAndCairo)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!displayPresent("bench_ui_startup")) return 1;
    unsetenv("ZR_BACKEND");
    benchmark::Initialize(&argc, argv);
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("BM_StartToFirstFrameOfTheGallery", "gallery_ms", "BM_StartToFirstFrameOfBareSdlAndCairo",
                        "bare_ms");
    reporter.printRatio("BM_StartToFirstFrameOfTheInstaller", "installer_ms", "BM_StartToFirstFrameOfBareSdlAndCairo",
                        "bare_ms", "installer_ratio");
    return 0;
}
