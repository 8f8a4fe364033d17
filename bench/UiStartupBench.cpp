// Start to first frame: the time from starting the gallery (ui-gallery --quit-after-first-frame:
// fonts, storyboard, views, layout, drawing, a real SDL window) until it reports its first frame
// shown, versus a bare SDL + cairo program showing one filled window (bench_bare_sdl_window).
// Needs a display (bench/ui_bench.sh runs it under Xvfb). Prints both and a last line
// `ratio=<gallery / bare>` (best of five runs each); the target is at most 2.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BestTimes.h"
#include "bench/DisplayPresent.h"

extern char** environ;

namespace {

constexpr int kReadLimitMs = 30000;

// Seconds from starting `program` until the first line on its standard output.
double secondsToFirstLine(const std::string& program, std::vector<std::string> arguments) {
    int output[2];
    if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        throw std::runtime_error("could not start " + program);
    }
    std::string line;
    pollfd wait{output[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&wait, 1, kReadLimitMs) > 0) {
        char buffer[256];
        const ssize_t n = ::read(output[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    ::close(output[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (line.find('\n') == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program + " did not report a first frame");
    }
    return elapsed.count();
}

void measure(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        try {
            state.SetIterationTime(secondsToFirstLine(program, arguments));
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            return;
        }
    }
}

void BM_StartToFirstFrameOfTheGallery(benchmark::State& state) {
    measure(state, ZR_GALLERY_PROGRAM, {"--quit-after-first-frame"});
}
BENCHMARK(BM_StartToFirstFrameOfTheGallery)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrameOfBareSdlAndCairo(benchmark::State& state) { measure(state, ZR_BARE_SDL_PROGRAM, {}); }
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
    return 0;
}
